#include "packages/vehicle/HoldButton.h"

namespace vehicle {

void HoldButton::OnPointerDown(const engine::PointerEventData& eventData) {
  pressedBy_ = eventData.pointerId;
}

void HoldButton::OnPointerUp(const engine::PointerEventData& eventData) {
  if (eventData.pointerId == pressedBy_) pressedBy_ = kNone;
}

void HoldButton::Reflect(engine::TypeBuilder<HoldButton>& /*builder*/) {}

}  // namespace vehicle
