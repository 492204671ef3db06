#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "packages/vehicle/ButtonAxis.h"
#include "packages/vehicle/ControlSettings.h"
#include "packages/vehicle/DriverInputSource.h"

namespace engine {
class GameObject;
}

namespace vehicle {

class HoldButton;
class SteeringWheel;

// The on-screen driving controls: pedals, handbrake and boost buttons, and steering by the
// wheel, the arrow buttons or tilting, whichever the settings chose (ControlSettings, for the
// whole run). Each frame it shows the parts of the chosen mode and hides the others, unless its
// `Tutorial` or `OneTouch` flag is set: then the layout stays as the scene made it, and the
// controls still drive.
//
// While enabled it drives the scene's player car. Where no accelerometer exists, tilt is the
// mouse's distance from the middle of the screen or the gamepad's right stick.
class MobileControls : public engine::Behaviour, public DriverInputSource {
 public:
  // Sideways tilt (sine of the angle) that the mouse at the screen's edge stands for.
  static constexpr float kMouseTiltAtEdge = 0.5f;

  // Set in the scene; any may be empty.
  engine::Ref<HoldButton> gasButton;
  engine::Ref<HoldButton> brakeButton;
  engine::Ref<HoldButton> leftButton;
  engine::Ref<HoldButton> rightButton;
  engine::Ref<HoldButton> handbrakeButton;
  engine::Ref<HoldButton> boostButton;
  engine::Ref<SteeringWheel> steeringWheel;
  // The parts shown only in one mode.
  engine::Ref<engine::GameObject> wheelParts;
  engine::Ref<engine::GameObject> arrowParts;
  engine::Ref<engine::GameObject> tiltParts;
  bool Tutorial = false;
  bool OneTouch = false;

  bool ReadDriverInput(DriverInput& input) const override;
  // Its gas or brake pedal is shown and a finger could reach it.
  bool WithinReach() const override;
  // Sideways tilt as the controls saw it this frame (sine of the angle, -1..1).
  float tilt() const { return tilt_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<MobileControls>& builder);

 private:
  void ApplyLayout(ControlMode mode);
  void ReadTilt();

  ButtonAxis gas_;
  ButtonAxis brake_;
  ButtonAxis left_;
  ButtonAxis right_;
  float tilt_ = 0.0f;
  // The mouse stands in for tilt only once it has moved: before that its position means nothing.
  bool mouseSeen_ = false;
};

}  // namespace vehicle
