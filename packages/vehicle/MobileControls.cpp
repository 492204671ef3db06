/*
 * Turns the on-screen buttons, the wheel and tilt into one DriverInput. Update runs each frame: it
 * fits the layout to the chosen mode, moves the four button ramps on, reads tilt, and passes pedal
 * keys to the HoldButtons. ReadDriverInput is const and only combines what Update left in the
 * ramps and tilt_, so asking it again in a frame moves nothing on. OnEnable and OnDisable add this
 * source to the scene's DriverInputHub and take it out again.
 */
#include "packages/vehicle/MobileControls.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Fields.h"
#include "engine/ui/EventSystem.h"
#include "packages/vehicle/DriverInputHub.h"
#include "packages/vehicle/HoldButton.h"
#include "packages/vehicle/KeyboardDriver.h"
#include "packages/vehicle/SteeringWheel.h"

namespace vehicle {

namespace {

// An empty reference counts as not held, so a scene may leave a button out.
bool Held(const engine::Ref<HoldButton>& button) {
  const HoldButton* one = button.TryGet();
  return one != nullptr && one->held();
}

template <class T>
bool Visible(const engine::Ref<T>& part) {
  const T* one = part.TryGet();
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    return one != nullptr && one->activeInHierarchy();
  } else {
    return one != nullptr && one->IsActiveAndEnabled();
  }
}

// Called every frame through ApplyLayout, so SetActive is kept for a real change of state.
void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
  engine::GameObject* one = part.TryGet();
  if (one != nullptr && one->activeSelf() != shown) one->SetActive(shown);
}

// Compares by size but keeps the sign: -0.8 against 0.5 gives -0.8. On a tie the first one wins.
float Stronger(float a, float b) {
  return std::fabs(a) >= std::fabs(b) ? a : b;
}

}  // namespace

void MobileControls::OnEnable() {
  scene().Service<DriverInputHub>().Add(*this);
}

void MobileControls::OnDisable() {
  // Looks the hub up without counting on it being there, unlike OnEnable.
  if (auto* hub = scene().FindService<DriverInputHub>()) hub->Remove(*this);
  // Update no longer runs while disabled, so a ramp left part way up would still be there when the
  // controls come back.
  gas_.Release();
  brake_.Release();
  left_.Release();
  right_.Release();
  // Switched off, the controls no longer follow the keys: a pedal a key holds lets go.
  for (const engine::Ref<HoldButton>* pedal : {&gasButton, &brakeButton}) {
    if (HoldButton* button = pedal->TryGet()) button->HoldByKeys(false);
  }
}

void MobileControls::Update() {
  if (!Tutorial && !OneTouch) ApplyLayout(ControlSettings::Mode());
  // Real time: a finger on a pedal feels the same in slow motion.
  const float seconds = engine::Time::UnscaledDeltaTime();
  const float sensitivity = ControlSettings::ButtonSensitivity();
  gas_.Update(Held(gasButton), sensitivity, seconds);
  brake_.Update(Held(brakeButton), sensitivity, seconds);
  left_.Update(Held(leftButton), sensitivity, seconds);
  right_.Update(Held(rightButton), sensitivity, seconds);
  ReadTilt();
  // Keys and pad work the pedals' own press and release as a finger does (the accelerator's
  // sets the car's drag), so a car driven from the keyboard slows off the gas as by touch.
  // Whether the pedals are covered is only looked at while a key asks for one.
  const bool throttle = KeyboardDriver::ThrottleAsked();
  const bool brake = KeyboardDriver::BrakeAsked();
  const bool reachable = (throttle || brake) && WithinReach();
  // Called with false as well, so the pedal lets go in the frame the key is released or a panel
  // covers the pedals.
  if (HoldButton* gas = gasButton.TryGet()) gas->HoldByKeys(reachable && throttle);
  if (HoldButton* pedal = brakeButton.TryGet()) pedal->HoldByKeys(reachable && brake);
}

void MobileControls::ApplyLayout(ControlMode mode) {
  Show(wheelParts, mode == ControlMode::SteeringWheel);
  Show(arrowParts, mode == ControlMode::Arrows);
  Show(tiltParts, mode == ControlMode::Tilt);
}

// The stick outside its dead zone wins, then the mouse, then level. This runs in every mode, so
// tilt_ is current when the player switches to tilt.
void MobileControls::ReadTilt() {
  const float stick = engine::Input::GetGamepadAxis(engine::GamepadAxis::RightX);
  if (engine::Input::GetAxis("Mouse X") != 0.0f || engine::Input::GetAxis("Mouse Y") != 0.0f) {
    mouseSeen_ = true;
  }
  if (std::fabs(stick) >= engine::Input::kStickDeadZone) {
    // The stick's value is taken whole; only the mouse is scaled by kMouseTiltAtEdge.
    tilt_ = stick;
  } else if (mouseSeen_ && engine::Screen::width() > 0) {
    // On a screen 1920 wide, half is 960; a mouse at x 1440 gives offset 0.5 and tilt 0.25. The
    // width check above keeps this from dividing by zero.
    const float half = static_cast<float>(engine::Screen::width()) * 0.5f;
    const float offset = (engine::Input::mousePosition().x - half) / half;
    tilt_ = engine::Clamp(offset, -1.0f, 1.0f) * kMouseTiltAtEdge;
  } else {
    tilt_ = 0.0f;
  }
}

// Returns false and leaves `input` untouched while disabled; otherwise everything in it is
// overwritten.
bool MobileControls::ReadDriverInput(DriverInput& input) const {
  if (!IsActiveAndEnabled()) return false;
  input = DriverInput{};
  input.throttle = gas_.value();
  input.brake = brake_.value();
  input.handbrake = Held(handbrakeButton);
  input.boost = Held(boostButton);

  const ControlMode mode = ControlSettings::Mode();
  const bool keepLayout = Tutorial || OneTouch;
  // Visible has already ruled out an empty reference, so the wheel can be used directly here.
  const float wheel = Visible(steeringWheel) ? steeringWheel->Steer() : 0.0f;
  // One visible arrow is enough. Both pressed equally cancel out to 0.
  const float arrows =
      Visible(leftButton) || Visible(rightButton) ? right_.value() - left_.value() : 0.0f;
  // With the mouse at the edge tilt_ is 0.5, so a sensitivity of 1 gives half lock and 2 gives
  // full lock.
  const float tilted = engine::Clamp(tilt_ * ControlSettings::TiltSensitivity(), -1.0f, 1.0f);
  if (keepLayout) {
    // The scene's layout decides: whatever steering it shows steers.
    input.steer = Stronger(wheel, arrows);
    // Tilt has no visible part to go by, so the mode decides; without this check, moving the mouse
    // would steer a car driven by wheel or arrows.
    if (mode == ControlMode::Tilt) input.steer = Stronger(input.steer, tilted);
  } else if (mode == ControlMode::SteeringWheel) {
    input.steer = wheel;
  } else if (mode == ControlMode::Arrows) {
    input.steer = arrows;
  } else {
    input.steer = tilted;
  }
  return true;
}

// One reachable pedal is enough. KeyShortcuts asks this too, to keep the arrow keys from moving
// the focus while driving.
bool MobileControls::WithinReach() const {
  for (const engine::Ref<HoldButton>* pedal : {&gasButton, &brakeButton}) {
    const HoldButton* button = pedal->TryGet();
    if (button != nullptr && engine::EventSystem::Reachable(button->gameObject())) return true;
  }
  return false;
}

void MobileControls::Reflect(engine::TypeBuilder<MobileControls>& builder) {
  engine::Field(builder, "gasButton", &MobileControls::gasButton);
  engine::Field(builder, "brakeButton", &MobileControls::brakeButton);
  engine::Field(builder, "leftButton", &MobileControls::leftButton);
  engine::Field(builder, "rightButton", &MobileControls::rightButton);
  engine::Field(builder, "handbrakeButton", &MobileControls::handbrakeButton);
  engine::Field(builder, "boostButton", &MobileControls::boostButton);
  engine::Field(builder, "steeringWheel", &MobileControls::steeringWheel);
  engine::Field(builder, "wheelParts", &MobileControls::wheelParts);
  engine::Field(builder, "arrowParts", &MobileControls::arrowParts);
  engine::Field(builder, "tiltParts", &MobileControls::tiltParts);
  engine::Field(builder, "Tutorial", &MobileControls::Tutorial);
  engine::Field(builder, "OneTouch", &MobileControls::OneTouch);
}

}  // namespace vehicle
