/*
 * Edits one line of text at its end, one UTF-8 character at a time. Selection or a left click
 * opens an edit, and typed text and edit keys are ignored outside one; Enter, Escape, deselection
 * or disabling closes it. Text set by code, typing and Backspace all meet in Set, which filters,
 * stores, refreshes the label and placeholder, and then notifies. Filtering replays the text
 * through Accepts, so each character is judged against what was kept before it.
 */
#include "engine/ui/InputField.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The text split into its UTF-8 characters. A stray byte that starts no valid sequence counts
// as one character, so nothing is lost.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    // The lead byte gives the sequence length: 0xC3 0xA9, for example, is taken as one character
    // of two bytes.
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    // A sequence cut off by the end of the text falls back to a single byte, which also keeps the
    // loop below within bounds.
    if (i + length > text.size()) length = 1;
    for (size_t k = 1; k < length; ++k) {
      // Following bytes must have the form 10xxxxxx. Otherwise only the lead byte is taken, and
      // the next pass starts right after it.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        length = 1;
        break;
      }
    }
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

void InputField::SetCharacterLimit(int limit) {
  if (limit < 0) {
    throw std::invalid_argument("an input field's character limit cannot be negative (got " +
                                std::to_string(limit) + "; 0 means no limit)");
  }
  characterLimit_ = limit;
  // Text already held is cut to the new limit: with a limit of 3, "hello" becomes "hel" and
  // listeners are told.
  Set(text_, true);
}

void InputField::SetTextComponent(Ref<Text> text) {
  textComponent_ = std::move(text);
  ShowText();
}

void InputField::SetPlaceholder(Ref<Graphic> placeholder) {
  placeholder_ = std::move(placeholder);
  ShowText();
}

bool InputField::Accepts(const std::string& character, const std::string& before) const {
  // Control characters such as newline and tab are refused for every content type, which keeps the
  // text on one line.
  if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x20) return false;
  if (characterLimit_ > 0 && static_cast<int>(Characters(before).size()) >= characterLimit_) {
    return false;
  }
  // A multi-byte character becomes '\0' here, so it fails the digit, letter and sign tests and
  // only Standard takes it.
  const char c = character.size() == 1 ? character[0] : '\0';
  switch (contentType_) {
    case ContentType::Standard:
      return true;
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == '-' && before.empty());
    case ContentType::DecimalNumber:
      if (IsDigit(c) || (c == '-' && before.empty())) return true;
      // Dot and comma share one allowance: "1.5,2" is kept as "1.52".
      return (c == '.' || c == ',') && before.find_first_of(".,") == std::string::npos;
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsLetter(c);
  }
  return false;
}

std::string InputField::Filtered(const std::string& text) const {
  std::string kept;
  for (const std::string& character : Characters(text)) {
    if (Accepts(character, kept)) kept += character;
  }
  return kept;
}

void InputField::Set(const std::string& text, bool notify) {
  std::string kept = Filtered(text);
  // The comparison comes after filtering, so input that is refused entirely raises no event.
  if (kept == text_) return;
  text_ = std::move(kept);
  ShowText();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
  if (Text* label = textComponent_.TryGet()) label->SetText(text_);
  if (Graphic* placeholder = placeholder_.TryGet()) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  // Selection and the click that follows may both call this. Without the focused check, a click in
  // mid-edit would overwrite the text that Escape restores.
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  textBeforeEdit_ = text_;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again does not raise
  // onEndEdit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

// Assigns the text directly instead of going through Set, so enabling raises no onValueChanged
// even when characters are dropped.
void InputField::OnEnable() {
  Selectable::OnEnable();
  // Scene data sets the text directly: hold it to the field's rules like any other.
  text_ = Filtered(text_);
  ShowText();
}

void InputField::OnDisable() {
  // Ends the edit before the base class clears its state, so switching the field off in mid-edit
  // still reports the text.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  DeactivateInputField();
  Selectable::OnDeselect();
}

void InputField::OnPointerClick(const PointerEventData& eventData) {
  // A field that stayed selected after Enter takes a new edit on the next click.
  if (eventData.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnTextTyped(const std::string& typed) {
  if (!focused_) return;
  std::string edited = text_;
  for (const std::string& character : Characters(typed)) {
    if (Accepts(character, edited)) edited += character;
  }
  // One call for the whole batch: several characters typed together raise onValueChanged at most
  // once.
  Set(edited, true);
}

void InputField::OnEditKey(Key key) {
  if (!focused_) return;
  switch (key) {
    case Key::Backspace: {
      // Removing a whole character takes all its bytes; dropping just the last byte could leave a
      // broken sequence behind.
      std::vector<std::string> characters = Characters(text_);
      if (characters.empty()) return;
      characters.pop_back();
      std::string shorter;
      for (const std::string& character : characters) shorter += character;
      Set(shorter, true);
      break;
    }
    case Key::Return:
    case Key::KeypadEnter:
      DeactivateInputField();
      break;
    case Key::Escape:
      // Restoring comes before closing, so onEndEdit carries the restored text.
      Set(textBeforeEdit_, true);
      DeactivateInputField();
      break;
    default:
      break;
  }
}

void InputField::AppendDrawItems(const UiPlacement& placement,
                                 std::vector<UiDrawItem>& items) const {
  const Text* label = textComponent_.TryGet();
  if (!focused_ || label == nullptr || !label->IsActiveAndEnabled()) return;
  const RectTransform* rect = label->rectTransform();
  if (rect == nullptr) return;
  UiDrawItem caret;
  caret.kind = UiDrawKind::Caret;
  caret.rect = rect->ScreenRect();
  caret.color = label->drawColor();
  caret.text = text_;
  // A byte offset, not a character count: for "é" it is 2, just past the end.
  caret.caretIndex = text_.size();
  // The label's size is in canvas units: size 14 at a scale of 2 gives 28 pixels, matching the
  // pixel rectangle above.
  caret.fontSize = static_cast<float>(label->fontSize()) * placement.scaleFactor;
  caret.alignment = label->alignment();
  caret.source = &gameObject();
  items.push_back(std::move(caret));
}

void InputField::Reflect(TypeBuilder<InputField>& builder) {
  builder.Inherit<Selectable>();
  Field(builder, "text", &InputField::text_);
  Field(builder, "contentType", &InputField::contentType_,
        EnumNames<ContentType>{{"Standard", ContentType::Standard},
                               {"IntegerNumber", ContentType::IntegerNumber},
                               {"DecimalNumber", ContentType::DecimalNumber},
                               {"Alphanumeric", ContentType::Alphanumeric}});
  Field(builder, "characterLimit", &InputField::characterLimit_);
  Field(builder, "textComponent", &InputField::textComponent_);
  Field(builder, "placeholder", &InputField::placeholder_);
  Field(builder, "onValueChanged", &InputField::onValueChanged);
  Field(builder, "onEndEdit", &InputField::onEndEdit);
  builder.Op("SetText", &InputField::SetText);
  builder.Op("ActivateInputField", &InputField::ActivateInputField);
  builder.Op("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace engine
