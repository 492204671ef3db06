/*
 * Keeps a list of driving sources and folds their requests into one. It stores bare pointers and
 * owns nothing, so a source must be removed before it is destroyed.
 */
#include "packages/vehicle/DriverInputHub.h"

#include <algorithm>

namespace vehicle {

void DriverInputHub::Add(DriverInputSource& source) {
  // Adding a source twice keeps one entry, so a single Remove is enough.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
    sources_.push_back(&source);
  }
}

void DriverInputHub::Remove(DriverInputSource& source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

DriverInput DriverInputHub::Read() const {
  DriverInput combined;
  for (const DriverInputSource* source : sources_) {
    DriverInput one;
    if (source->ReadDriverInput(one)) combined = DriverInput::Strongest(combined, one);
  }
  return combined;
}

bool DriverInputHub::AnyWithinReach() const {
  DriverInput unused;
  // The input is filled only to learn whether the source is on; its values are not used.
  return std::any_of(sources_.begin(), sources_.end(), [&unused](const DriverInputSource* source) {
    return source->ReadDriverInput(unused) && source->WithinReach();
  });
}

}  // namespace vehicle
