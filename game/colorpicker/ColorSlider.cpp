/*
 * Turns presses and drags over the area into slider values. A drag reports nothing itself: it sets
 * the slider, whose own change event then raises ValueChanged, so both ways of moving it share one
 * path.
 */
#include "game/colorpicker/ColorSlider.h"

#include <stdexcept>

#include "engine/core/GameObject.h"

namespace game {

void ColorSlider::Reflect(engine::TypeBuilder<ColorSlider>& /*b*/) {}

void ColorSlider::Awake() {
  _slider = gameObject().GetComponent<engine::Slider>();
  _tracker = gameObject().GetComponent<PointerTrackerArea>();
  if (_slider == nullptr || _tracker == nullptr) {
    throw std::logic_error("a colour slider needs a Slider and a PointerTrackerArea beside it");
  }
}

void ColorSlider::Start() {
  engine::Ref<ColorSlider> self(this);
  _slider->onValueChanged.AddListener([self](float value) {
    if (ColorSlider* slider = self.TryGet()) slider->ValueChanged.Raise(*slider, value);
  });
  _tracker->Drag.Set([self](PointerTrackerArea& area, engine::Vec2 position) {
    if (ColorSlider* slider = self.TryGet()) slider->OnDrag(area, position);
  });
}

// Only x counts: in an area 200 wide, a drag at x 50 sets 0.25.
void ColorSlider::OnDrag(PointerTrackerArea& area, engine::Vec2 position) {
  // The slider clamps into its range and reports only a change.
  _slider->SetValue(area.Normalize(position).x);
}

}  // namespace game
