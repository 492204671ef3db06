/*
 * Checks and stores the program-wide steering choices, which live in static members and so outlast
 * any scene.
 */
#include "packages/vehicle/ControlSettings.h"

#include <string>

#include "engine/core/Log.h"

namespace vehicle {

namespace {
// Asking for value >= 0 rather than rejecting value < 0 is what catches NaN, since every ordered
// comparison with NaN is false.
bool Acceptable(float value, const char* what) {
  if (value >= 0.0f) return true;
  engine::Log::Warning(std::string("Ignored a ") + what + " sensitivity of " +
                       std::to_string(value) + ": it must be zero or more");
  return false;
}
}  // namespace

// Unknown numbers, such as -1 or 7, become Tilt too.
ControlMode ControlSettings::ModeFromIndex(int index) {
  if (index == 0) return ControlMode::SteeringWheel;
  if (index == 1) return ControlMode::Arrows;
  return ControlMode::Tilt;
}

void ControlSettings::SetButtonSensitivity(float value) {
  if (Acceptable(value, "button")) buttonSensitivity_ = value;
}

void ControlSettings::SetTiltSensitivity(float value) {
  if (Acceptable(value, "tilt")) tiltSensitivity_ = value;
}

void ControlSettings::Reset() {
  mode_ = kDefaultMode;
  buttonSensitivity_ = kDefaultButtonSensitivity;
  tiltSensitivity_ = kDefaultTiltSensitivity;
}

}  // namespace vehicle
