#include "packages/vehicle/HoldButton.h"

#include "engine/scene/Fields.h"

namespace vehicle {

void HoldButton::OnPointerDown(const engine::PointerEventData& eventData) {
  // The latest finger holds the button; only the first press is news.
  const bool wasHeld = pressedBy_ != kNone;
  pressedBy_ = eventData.pointerId;
  if (!wasHeld) onPress.Invoke();
}

void HoldButton::OnPointerUp(const engine::PointerEventData& eventData) {
  if (eventData.pointerId != pressedBy_) return;
  pressedBy_ = kNone;
  onRelease.Invoke();
}

void HoldButton::OnDisable() {
  // Hidden or switched off mid-press: the button lets go, and says so.
  if (pressedBy_ == kNone) return;
  pressedBy_ = kNone;
  onRelease.Invoke();
}

void HoldButton::Reflect(engine::TypeBuilder<HoldButton>& builder) {
  engine::Field(builder, "onPress", &HoldButton::onPress);
  engine::Field(builder, "onRelease", &HoldButton::onRelease);
}

}  // namespace vehicle
