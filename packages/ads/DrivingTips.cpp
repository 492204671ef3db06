/*
 * Holds a fixed table of tips and hands them out by index, wrapping round so that a rising
 * counter, such as the one in AdsState, can be used as it stands.
 */
#include "packages/ads/DrivingTips.h"

#include <array>

namespace ads {

namespace {

const std::array<std::string, 12> kTips = {
    "Buckle up before you drive off.",
    "Stop on red and on amber if you safely can.",
    "At a stop sign, stop completely before the line.",
    "Pedestrians on a zebra crossing always go first.",
    "Signal before you turn, not while you turn.",
    "Check your mirrors before you pull away.",
    "Keep a two-second gap to the car in front.",
    "Slow down before the bend, not in it.",
    "Reverse slowly: small steering, lots of looking.",
    "Park within the lines and straighten up before you stop.",
    "Watch for cars pulling out of side roads.",
    "A crash costs more than the time you save by rushing.",
};

}  // namespace

size_t DrivingTips::Count() {
  return kTips.size();
}

const std::string& DrivingTips::At(size_t index) {
  // With 12 tips, index 11 gives the last one and index 12 the first again.
  return kTips[index % kTips.size()];
}

}  // namespace ads
