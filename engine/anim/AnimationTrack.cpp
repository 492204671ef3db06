/*
 * Computes the value of one animated property at a moment in time. Times outside the keys clamp to
 * the first or last value; between them a binary search finds the neighbouring keys, so it relies
 * on ascending order.
 */
#include "engine/anim/AnimationTrack.h"

#include <algorithm>

namespace engine {

Vec3 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return Vec3();
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key after `time`; there is one before it, as time is past the first key.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& after = *next;
  const Keyframe& before = *(next - 1);
  const float span = after.time - before.time;
  if (ease == KeyEase::Step || span <= 0.0f) return before.value;
  float t = (time - before.time) / span;
  // The curve is flat at both ends: between 0 and 80, a quarter of the way gives 0.15625, so 12.5
  // instead of the linear 20.
  if (ease == KeyEase::Smooth) t = t * t * (3.0f - 2.0f * t);
  return Vec3::LerpUnclamped(before.value, after.value, t);
}

const char* AnimatedPropertyName(AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::Position:
      return "position";
    case AnimatedProperty::Rotation:
      return "rotation";
    case AnimatedProperty::Scale:
      return "scale";
    case AnimatedProperty::ColorAlpha:
      return "colorAlpha";
    case AnimatedProperty::Active:
      return "active";
  }
  return "?";
}

}  // namespace engine
