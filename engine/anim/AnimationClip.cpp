/*
 * Maps the time a state has been playing to a moment within the clip, whose length is fixed at
 * construction.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationClip::AnimationClip(std::vector<AnimationTrack> tracks, bool loop)
    : tracks_(std::move(tracks)), loop_(loop) {
  for (const AnimationTrack& track : tracks_) length_ = std::max(length_, track.EndTime());
}

float AnimationClip::ClipTime(double stateTime) const {
  if (stateTime <= 0.0 || length_ <= 0.0f) return 0.0f;
  if (!loop_) return static_cast<float>(std::min<double>(stateTime, length_));
  // With length 2, stateTime 5 gives 1; exactly 2 wraps to 0.
  return static_cast<float>(std::fmod(stateTime, static_cast<double>(length_)));
}

}  // namespace engine
