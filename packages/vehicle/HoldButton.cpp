#include "packages/vehicle/HoldButton.h"

#include "engine/scene/Fields.h"

namespace vehicle {

void HoldButton::OnPointerDown(const engine::PointerEventData& eventData) {
  // The latest finger holds the button; only the first press is news.
  const bool wasPressed = pressed();
  pressedBy_ = eventData.pointerId;
  TellChange(wasPressed);
}

void HoldButton::OnPointerUp(const engine::PointerEventData& eventData) {
  if (eventData.pointerId != pressedBy_) return;
  const bool wasPressed = pressed();
  pressedBy_ = kNone;
  TellChange(wasPressed);
}

void HoldButton::HoldByKeys(bool down) {
  const bool wasPressed = pressed();
  keysHold_ = down && IsActiveAndEnabled();
  TellChange(wasPressed);
}

void HoldButton::OnDisable() {
  // Hidden or switched off mid-press: the button lets go, and says so.
  const bool wasPressed = pressed();
  pressedBy_ = kNone;
  keysHold_ = false;
  TellChange(wasPressed);
}

void HoldButton::TellChange(bool wasPressed) {
  // A finger and a key on the same pedal make one press, released when the last lets go.
  if (pressed() == wasPressed) return;
  if (pressed()) {
    onPress.Invoke();
  } else {
    onRelease.Invoke();
  }
}

void HoldButton::Reflect(engine::TypeBuilder<HoldButton>& builder) {
  engine::Field(builder, "onPress", &HoldButton::onPress);
  engine::Field(builder, "onRelease", &HoldButton::onRelease);
}

}  // namespace vehicle
