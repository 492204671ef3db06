/*
 * Translates between a colour and its hexadecimal text. shown_ is the fallback: SetValue and each
 * accepted edit renew it, and a refused edit is overwritten with it.
 */
#include "game/colorpicker/InputHex.h"

#include "engine/math/HexColor.h"
#include "engine/scene/Fields.h"

namespace game {

void InputHex::Reflect(engine::TypeBuilder<InputHex>& b) {
  engine::RequiredField(b, "_text", &InputHex::_text);
  engine::RequiredField(b, "_input", &InputHex::_input);
}

std::string InputHex::Label() const {
  return _text->text();
}

void InputHex::SetLabel(const std::string& label) {
  _text->SetText(label);
}

// Blanks and tabs at both ends are cut first, so " FF0000 " is parsed as "FF0000"; blank text
// yields nothing.
std::optional<engine::Color> InputHex::TypedValue() const {
  const std::string& text = _input->text();
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  // Players copy colours with their "#" as often as without.
  return engine::ParseHexDigits(text.substr(begin, text.find_last_not_of(" \t") - begin + 1));
}

engine::Color InputHex::Value() const {
  return TypedValue().value_or(shown_);
}

void InputHex::SetValue(engine::Color color) {
  shown_ = color;
  _input->SetTextWithoutNotify(engine::HexRGBA(color));
}

void InputHex::Start() {
  engine::Ref<InputHex> self(this);
  _input->onEndEdit.AddListener([self](const std::string& text) {
    if (InputHex* hex = self.TryGet()) hex->EndEdit(text);
  });
}

// Empty text is left as it is, and Value() then answers with shown_.
void InputHex::EndEdit(const std::string& text) {
  if (text.empty()) return;
  const std::optional<engine::Color> typed = TypedValue();
  if (!typed) {
    SetValue(shown_);
    return;
  }
  // Stored before reporting, so a later faulty edit falls back to this colour.
  shown_ = *typed;
  ValueChanged.Raise(*this, *typed);
}

}  // namespace game
