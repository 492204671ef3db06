#pragma once

#include <memory>

#include "packages/traffic/TimedSignal.h"
#include "packages/traffic/TrafficSignal.h"

namespace traffic {

// A light that something outside the traffic runs at one approach of a lit junction (the game's
// own traffic light). While it is in charge, the junction's stop lines obey it: those along the
// approach's street follow its aspect, those of the crossing street the opposite phase.
class JunctionGovernor {
 public:
  virtual ~JunctionGovernor() = default;
  virtual bool InCharge() const = 0;
  // Red (or amber) for traffic along the governed street, and for traffic crossing it.
  virtual bool IsRedAlong() const = 0;
  virtual bool IsRedAcross() const = 0;
};

// One street of a lit junction as its cars see it: the junction's own timer, unless a governor
// is in charge. The governor is held weakly and goes with its owner.
class JunctionSignal : public TrafficSignal {
 public:
  explicit JunctionSignal(TimedSignal timer) : timer_(timer) {}

  // `along`: this street is the governor's own (else it crosses it).
  void Govern(std::weak_ptr<const JunctionGovernor> governor, bool along);
  bool IsRed() const override;

 private:
  TimedSignal timer_;
  std::weak_ptr<const JunctionGovernor> governor_;
  bool along_ = true;
};

}  // namespace traffic
