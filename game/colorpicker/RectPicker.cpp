/*
 * Turns drags on a pointer tracker into positions of a handle and into change events. Awake
 * subscribes to the tracker on the same object; each drag then moves the handle and raises
 * ValueChanged, while the setters move the handle silently. The value has no field of its own: it
 * is read back from the handle's local position.
 */
#include "game/colorpicker/RectPicker.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"

namespace game {

void RectPicker::Reflect(engine::TypeBuilder<RectPicker>& b) {
  engine::RequiredField(b, "_handle", &RectPicker::_handle);
}

void RectPicker::Awake() {
  _tracker = gameObject().GetComponent<PointerTrackerArea>();
  if (_tracker == nullptr) return;
  // The callback keeps a Ref instead of a bare pointer and asks it on each drag, so when no picker
  // is left the drag is dropped.
  engine::Ref<RectPicker> self(this);
  _tracker->Drag.Set([self](PointerTrackerArea&, engine::Vec2 position) {
    if (RectPicker* picker = self.TryGet()) picker->OnDrag(position);
  });
}

engine::Vec2 RectPicker::Value() const {
  const engine::Vec3 at = _handle->localPosition();
  return {at.x, at.y};
}

void RectPicker::SetValue(engine::Vec2 value) {
  _handle->SetLocalPosition({value.x, value.y, 0.0f});
}

engine::Vec2 RectPicker::NormalizedValue() const {
  return _tracker->Normalize(Value());
}

void RectPicker::SetNormalizedValue(engine::Vec2 value) {
  // Without a tracker there is no area to scale by, so the handle goes to the origin.
  SetValue(_tracker != nullptr ? _tracker->DeNormalize(value) : engine::Vec2{});
}

void RectPicker::OnDrag(engine::Vec2 position) {
  SetValue(position);
  ValueChanged.Raise(*this, position);
}

}  // namespace game
