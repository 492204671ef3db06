/*
 * Checks the gear ratios and shift points once, then picks a gear from the wheels' speed. ShiftTo
 * starts a countdown that Update must run down before it considers another change, so gears go one
 * step at a time.
 */
#include "packages/vehicle/Gearbox.h"

#include <stdexcept>
#include <string>

namespace vehicle {

Gearbox::Gearbox() : Gearbox(Settings{}) {}

Gearbox::Gearbox(Settings settings) : settings_(std::move(settings)) {
  if (settings_.forwardRatios.empty()) throw std::invalid_argument("A gearbox needs forward gears");
  // Written as a negated test so that NaN is refused as well.
  for (float ratio : settings_.forwardRatios) {
    if (!(ratio > 0.0f)) throw std::invalid_argument("Gear ratios must be positive");
  }
  if (!(settings_.reverseRatio > 0.0f) || !(settings_.finalDrive > 0.0f)) {
    throw std::invalid_argument("Reverse and final drive ratios must be positive");
  }
  // After a change up the engine drops by the ratio step; it must land above the change-down
  // point or the box would bounce between the two gears.
  for (size_t i = 1; i < settings_.forwardRatios.size(); ++i) {
    // With the default settings, first to second lands at 5600 * 2.1 / 3.4, about 3459 rpm, well
    // above 2400.
    float landing =
        settings_.upshiftRpm * settings_.forwardRatios[i] / settings_.forwardRatios[i - 1];
    if (landing <= settings_.downshiftRpm) {
      throw std::invalid_argument("Shift points make the gearbox hunt between gears " +
                                  std::to_string(i) + " and " + std::to_string(i + 1));
    }
  }
}

float Gearbox::RatioOf(int gear) const {
  float box = gear == kReverse ? settings_.reverseRatio : settings_.forwardRatios[gear - 1];
  return box * settings_.finalDrive;
}

void Gearbox::ShiftTo(int gear) {
  if (gear == gear_) return;
  // The new gear and its ratio count from the start of the change, not from its end.
  gear_ = gear;
  shiftLeft_ = settings_.shiftSeconds;
}

void Gearbox::SelectReverse() {
  ShiftTo(kReverse);
}

void Gearbox::SelectDrive() {
  if (gear_ == kReverse) ShiftTo(1);
}

void Gearbox::Update(float wheelRpm, float seconds) {
  if (shiftLeft_ > 0.0f) {
    // The step that ends the countdown picks no gear; the next one does.
    shiftLeft_ -= seconds;
    return;
  }
  if (gear_ == kReverse) return;
  float engineRpm = wheelRpm * RatioOf(gear_);
  if (engineRpm > settings_.upshiftRpm && gear_ < ForwardGearCount()) {
    ShiftTo(gear_ + 1);
  } else if (engineRpm < settings_.downshiftRpm && gear_ > 1) {
    ShiftTo(gear_ - 1);
  }
}

}  // namespace vehicle
