#pragma once

namespace vehicle {

// How the on-screen controls steer: a steering wheel to turn, left and right buttons, or
// tilting the device.
enum class ControlMode { SteeringWheel = 0, Arrows = 1, Tilt = 2 };

// The driving-control choices that hold for the whole run of the program, whatever scene is
// loaded: the settings menu sets them and every level's controls read them.
class ControlSettings {
 public:
  static constexpr ControlMode kDefaultMode = ControlMode::SteeringWheel;
  // How fast an arrow or pedal button reaches full travel: full travel per second.
  static constexpr float kDefaultButtonSensitivity = 10.0f;
  // Steering per unit of sideways tilt (the sine of the tilt angle).
  static constexpr float kDefaultTiltSensitivity = 4.0f;

  static ControlMode Mode() { return mode_; }
  static void SetMode(ControlMode mode) { mode_ = mode; }
  // The stored choice: 0 wheel, 1 arrows, anything else tilt.
  static ControlMode ModeFromIndex(int index);

  static float ButtonSensitivity() { return buttonSensitivity_; }
  // Negative or NaN values are refused (kept as they were) and logged.
  static void SetButtonSensitivity(float value);
  static float TiltSensitivity() { return tiltSensitivity_; }
  static void SetTiltSensitivity(float value);

  // Back to the defaults of a fresh start (tests begin from here).
  static void Reset();

 private:
  static inline ControlMode mode_ = kDefaultMode;
  static inline float buttonSensitivity_ = kDefaultButtonSensitivity;
  static inline float tiltSensitivity_ = kDefaultTiltSensitivity;
};

}  // namespace vehicle
