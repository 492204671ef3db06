/*
 * Turns pointer drags round a UI element's centre into a clamped wheel angle. A press claims the
 * wheel for one pointer and stores its bearing; drags by that pointer add the change in bearing
 * since the last event. Releasing it lets Update run the angle back to zero. Whatever changes the
 * angle then calls ShowAngle to turn the picture.
 */
#include "packages/vehicle/SteeringWheel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Fields.h"
#include "engine/ui/RectTransform.h"

namespace vehicle {

float SteeringWheel::BearingOf(engine::Vec2 screenPoint) const {
  const auto* rect = gameObject().GetComponent<engine::RectTransform>();
  const engine::Vec2 centre = rect != nullptr ? rect->ScreenRect().center() : engine::Vec2{};
  // With x passed first, zero lies along +y and the bearing grows towards +x: a point level with
  // the centre on its +x side gives 90.
  return std::atan2(screenPoint.x - centre.x, screenPoint.y - centre.y) * engine::kRad2Deg;
}

void SteeringWheel::OnPointerDown(const engine::PointerEventData& eventData) {
  if (pressedBy_ != kNone) return;  // a second finger does not take the wheel over
  pressedBy_ = eventData.pointerId;
  lastBearing_ = BearingOf(eventData.position);
}

void SteeringWheel::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
  eventData.useDragThreshold = false;
}

void SteeringWheel::OnDrag(const engine::PointerEventData& eventData) {
  if (eventData.pointerId != pressedBy_) return;
  const float bearing = BearingOf(eventData.position);
  // The bearing jumps at 180 degrees, so the shorter difference is added: from 170 to -170 is a
  // turn of 20, not -340. Summing differences also lets the wheel turn past half a circle.
  angle_ = engine::Clamp(angle_ + engine::DeltaAngle(lastBearing_, bearing), -maxAngle, maxAngle);
  lastBearing_ = bearing;
  ShowAngle();
}

void SteeringWheel::OnPointerUp(const engine::PointerEventData& eventData) {
  if (eventData.pointerId == pressedBy_) pressedBy_ = kNone;
}

void SteeringWheel::OnDisable() {
  // Without this a wheel disabled in mid-drag could stay held, refusing new presses and never
  // springing back.
  pressedBy_ = kNone;
  angle_ = 0.0f;
  ShowAngle();
}

void SteeringWheel::Update() {
  if (held() || angle_ == 0.0f) return;
  // Real time: the wheel springs back at the same pace in slow motion.
  angle_ = engine::MoveTowards(angle_, 0.0f, returnSpeed * engine::Time::UnscaledDeltaTime());
  ShowAngle();
}

void SteeringWheel::ShowAngle() {
  // Clockwise on screen is a negative turn about the view axis.
  transform().SetLocalEulerAngles({0.0f, 0.0f, -angle_});
}

void SteeringWheel::Reflect(engine::TypeBuilder<SteeringWheel>& builder) {
  engine::Field(builder, "maxAngle", &SteeringWheel::maxAngle);
  engine::Field(builder, "returnSpeed", &SteeringWheel::returnSpeed);
}

}  // namespace vehicle
