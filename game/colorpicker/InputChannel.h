#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/colorpicker/Callback.h"

namespace game {

// One 0..255 number field of the colour picker (red, green or blue). Code shows a value without
// anything being reported; the player's finished edit is reported with the typed number
// clamped into 0..255.
class InputChannel : public engine::Behaviour {
 public:
  // Sender, the value as 0..1 and as 0..255.
  Callback<InputChannel&, float, int> ValueChanged;

  std::string Label() const;
  void SetLabel(const std::string& label);
  // The typed number clamped into 0..255; throws std::invalid_argument naming the text when it
  // is no whole decimal number within 32 bits.
  int Value32() const;
  void SetValue32(int value);
  float Value() const { return static_cast<float>(Value32()) / 255.0f; }
  // The nearest 0..255 step (halves to even), clamped.
  void SetValue(float value);
  // The typed number clamped into 0..255, or nothing while the text is not a whole number.
  std::optional<int> TypedValue() const;

  void Start() override;

  static void Reflect(engine::TypeBuilder<InputChannel>& b);

 private:
  void EndEdit(const std::string& text);

  engine::Ref<engine::Text> _text;
  engine::Ref<engine::InputField> _input;
};

}  // namespace game
