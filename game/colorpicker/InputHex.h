#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/colorpicker/Callback.h"

namespace game {

// The colour picker's hexadecimal field: shows a colour as RRGGBBAA and reports the colour the
// player typed (RGB, RGBA, RRGGBB or RRGGBBAA, with or without a leading "#") when the edit
// ends. Text that is no colour changes nothing: the field shows the last colour again.
class InputHex : public engine::Behaviour {
 public:
  Callback<InputHex&, engine::Color> ValueChanged;

  std::string Label() const;
  void SetLabel(const std::string& label);
  // The typed colour, or the one last shown while the text is no colour.
  engine::Color Value() const;
  // Shows the colour; nothing is reported.
  void SetValue(engine::Color color);
  // The colour the text spells, if it spells one.
  std::optional<engine::Color> TypedValue() const;

  void Start() override;

  static void Reflect(engine::TypeBuilder<InputHex>& b);

 private:
  void EndEdit(const std::string& text);

  engine::Ref<engine::Text> _text;
  engine::Ref<engine::InputField> _input;
  // What the field last showed or reported, put back over text that is no colour.
  engine::Color shown_ = engine::Color::White();
};

}  // namespace game
