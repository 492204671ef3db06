#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "game/colorpicker/Callback.h"
#include "game/colorpicker/ColorSlider.h"
#include "game/colorpicker/RectPicker.h"

namespace game {

// Hue from the slider, saturation (to the right) and brightness (upward) from the square whose
// background shows the pure hue.
class HsbPicker : public engine::Behaviour {
 public:
  // Sender, hue, saturation, brightness.
  Callback<HsbPicker&, float, float, float> ValueChanged;

  float Hue() const { return _colorSlider->Value(); }
  float Saturation() const { return _picker->NormalizedValue().x; }
  float Brightness() const { return _picker->NormalizedValue().y; }

  // Moves the slider and the square to the colour; nothing is reported.
  void SetColor(engine::Color color);

  void Awake() override;
  void Start() override;

  static void Reflect(engine::TypeBuilder<HsbPicker>& b);

 private:
  void HueChanged(float hue);
  void Tint(float hue);

  engine::Ref<ColorSlider> _colorSlider;
  engine::Ref<engine::Image> _imageColor;
  RectPicker* _picker = nullptr;
};

}  // namespace game
