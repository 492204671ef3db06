/*
 * Orbits a camera around a target at a fixed distance, from a yaw and a pitch kept in degrees. GUI
 * events decide whether a drag is on; LateUpdate then applies either the pointer's movement or the
 * idle turn, and both end in Place, which rebuilds rotation and position from the angles. The drag
 * flag is static, so all instances share it, and a second finger clears it.
 */
#include "game/garage/CameraRotate.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"

namespace game {

bool CameraRotate::TouchDevice() {
  return engine::Device::Current().IsMobile();
}

bool CameraRotate::SecondFinger() {
  return TouchDevice() && engine::Input::touchCount() >= 2;
}

float CameraRotate::ClampAngle(float angle, float min, float max) {
  // At most one turn is added or removed: 370 becomes 10, while 350 is left alone and then clamped
  // to the upper limit.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::fmin(std::fmax(angle, min), max);
}

void CameraRotate::Place() {
  rotation_ = engine::Quat::Euler(y_, x_, 0.0f);
  // The offset is turned together with the view. With no rotation and a distance of 10, the camera
  // sits 10 units from the target on the negative z side.
  position_ = rotation_ * engine::Vec3{0.0f, 0.0f, -distance} + target->position();
  transform().SetRotation(rotation_);
  transform().SetPosition(position_);
}

void CameraRotate::Start() {
  // The flag is static and may still be set from an earlier showroom, so each start clears it.
  isDrag = false;
  // Euler angles as the orientation reads them, each within [0, 360): a camera looking slightly
  // up reads as a pitch near 360 and the first clamp takes it to the upper limit.
  const engine::Vec3 angles = transform().eulerAngles();
  x_ = angles.y;
  y_ = angles.x;
  // The orientation is written by Place, so a body on the camera must not turn it as well. The
  // body is optional.
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetFreezeRotation(true);
  Place();
}

void CameraRotate::Update() {
  if (SecondFinger()) isDrag = false;
}

void CameraRotate::IdleTurn() {
  // Scaled by frame time, so the speed does not depend on the frame rate: rotationSpeed 1 with
  // xSpeed 250 gives 250 * 0.02 = 5 degrees a second.
  x_ += rotationSpeed * (engine::Time::DeltaTime() * xSpeed * kMouseFactor);
  y_ = ClampAngle(y_, yMinLimit, yMaxLimit);
  Place();
}

void CameraRotate::LateUpdate() {
  if (!target.IsAlive()) return;
  if (!isDrag) {
    IdleTurn();
    return;
  }
  if (TouchDevice()) {
    // Throws when the finger has gone while the drag still counts: the camera stays put.
    const engine::Vec2 moved = engine::Input::GetTouch(0).deltaPosition;
    x_ += moved.x * xSpeed * kTouchFactor;
    // Subtracted, so a positive vertical movement lowers the pitch. At ySpeed 120 a movement of
    // 100 pixels gives 100 * 120 * 0.008 = 96 degrees, before the clamp below.
    y_ -= moved.y * ySpeed * kTouchFactor;
  } else {
    x_ += engine::Input::GetAxis("Mouse X") * xSpeed * kMouseFactor;
    y_ -= engine::Input::GetAxis("Mouse Y") * ySpeed * kMouseFactor;
  }
  y_ = ClampAngle(y_, yMinLimit, yMaxLimit);
  Place();
}

engine::Vec3 CameraRotate::PointerPosition(const engine::GuiEvent& event) const {
  if (TouchDevice() && engine::Input::touchCount() > 0) {
    const engine::Vec2 finger = engine::Input::GetTouch(0).position;
    return {finger.x, finger.y, 0.0f};
  }
  (void)event;
  return engine::Input::mousePosition();
}

void CameraRotate::OnGuiEvent(const engine::GuiEvent& event) {
  if (SecondFinger()) isDrag = false;
  switch (event.type) {
    case engine::GuiEvent::Type::MouseDown:
      mouseDownPosition_ = PointerPosition(event);
      isMousePressed = true;
      break;
    case engine::GuiEvent::Type::MouseDrag:
      // A new drag cancels the countdown started by the previous release, which would otherwise
      // end this drag too, and the count starts again from 0.
      CancelInvoke(&CameraRotate::StartCounting);
      counter_ = 0.0f;
      isDrag = true;
      break;
    case engine::GuiEvent::Type::MouseUp:
      isMousePressed = false;
      mouseUpPosition_ = PointerPosition(event);
      xMouseMoved_ = std::fabs(mouseUpPosition_.x - mouseDownPosition_.x);
      yMouseMoved_ = std::fabs(mouseUpPosition_.y - mouseDownPosition_.y);
      // A tap, or a movement along one axis only, ends the drag at once; a longer one keeps
      // following for a moment after the release.
      if (xMouseMoved_ < kTapPixels || yMouseMoved_ < kTapPixels) {
        isDrag = false;
      } else {
        InvokeRepeating(&CameraRotate::StartCounting, kCountingInterval, kCountingInterval);
      }
      break;
    default:
      break;
  }
}

void CameraRotate::StartCounting() {
  // Adds the frame time once per call. With frames of 0.016 s the first call already passes 0.01
  // and ends the drag; with frames of 0.004 s it takes three.
  counter_ += engine::Time::DeltaTime();
  if (counter_ > kDragAfterglow) isDrag = false;
}

void CameraRotate::Reflect(engine::TypeBuilder<CameraRotate>& b) {
  engine::Field(b, "target", &CameraRotate::target);
  engine::Field(b, "distance", &CameraRotate::distance);
  engine::Field(b, "xSpeed", &CameraRotate::xSpeed);
  engine::Field(b, "ySpeed", &CameraRotate::ySpeed);
  engine::Field(b, "yMinLimit", &CameraRotate::yMinLimit);
  engine::Field(b, "yMaxLimit", &CameraRotate::yMaxLimit);
  engine::Field(b, "rotationSpeed", &CameraRotate::rotationSpeed);
  b.Op("StartCounting", &CameraRotate::StartCounting);
}

}  // namespace game
