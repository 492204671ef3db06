/*
 * Decides afresh at every query whether the governor or the timer answers, so the timer takes over
 * once the governor expires or gives up charge.
 */
#include "packages/traffic/JunctionSignal.h"

namespace traffic {

void JunctionSignal::Govern(std::weak_ptr<const JunctionGovernor> governor, bool along) {
  governor_ = std::move(governor);
  along_ = along;
}

bool JunctionSignal::IsRed() const {
  if (const auto governor = governor_.lock(); governor && governor->InCharge()) {
    return along_ ? governor->IsRedAlong() : governor->IsRedAcross();
  }
  return timer_.IsRed();
}

}  // namespace traffic
