#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Slider.h"
#include "game/colorpicker/Callback.h"
#include "game/colorpicker/PointerTrackerArea.h"

namespace game {

// The picker's hue slider (0..1, left to right): a press anywhere on it takes the hue under the
// pointer, and only changes of the value are reported.
class ColorSlider : public engine::Behaviour {
 public:
  // Sender and the value.
  Callback<ColorSlider&, float> ValueChanged;

  float Value() const { return _slider->value(); }
  // Moves the slider; nothing is reported.
  void SetValue(float value) { _slider->SetValueWithoutNotify(value); }

  void Awake() override;
  void Start() override;

  static void Reflect(engine::TypeBuilder<ColorSlider>& b);

 private:
  void OnDrag(PointerTrackerArea& area, engine::Vec2 position);

  engine::Slider* _slider = nullptr;
  PointerTrackerArea* _tracker = nullptr;
};

}  // namespace game
