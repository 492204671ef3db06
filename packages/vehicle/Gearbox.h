#pragma once

#include <vector>

namespace vehicle {

// An automatic gearbox: it changes up when the engine nears the top of its range and down when
// it would lug, and the driver only chooses forwards or backwards. While a change is under way
// the clutch is open and no torque reaches the wheels.
class Gearbox {
 public:
  static constexpr int kReverse = -1;

  struct Settings {
    std::vector<float> forwardRatios{3.4f, 2.1f, 1.45f, 1.1f, 0.88f};
    float reverseRatio = 3.3f;
    float finalDrive = 3.9f;
    float upshiftRpm = 5600.0f;
    float downshiftRpm = 2400.0f;
    float shiftSeconds = 0.25f;
  };

  Gearbox();
  // Throws std::invalid_argument for a gearbox without forward gears, non-positive ratios or
  // shift points that would make it hunt between gears.
  explicit Gearbox(Settings settings);

  // -1 reverse, 1.. the forward gears.
  int gear() const { return gear_; }
  int ForwardGearCount() const { return static_cast<int>(settings_.forwardRatios.size()); }
  bool IsShifting() const { return shiftLeft_ > 0.0f; }
  bool InReverse() const { return gear_ == kReverse; }
  // Engine turns per wheel turn in the current gear, final drive included; always positive.
  float Ratio() const { return RatioOf(gear_); }

  // Backwards (from a standstill) and back into first; each counts as a change.
  void SelectReverse();
  void SelectDrive();

  // Picks the gear for the wheels' speed (turns per minute) and runs the clock of a change.
  void Update(float wheelRpm, float seconds);

 private:
  float RatioOf(int gear) const;
  void ShiftTo(int gear);

  Settings settings_;
  int gear_ = 1;
  float shiftLeft_ = 0.0f;
};

}  // namespace vehicle
