#pragma once

#include <vector>

#include "engine/anim/AnimationTrack.h"
#include "engine/core/Object.h"

namespace engine {

// A small procedural animation: tracks of keyed values over time. It lasts until its last key;
// a looping clip then starts over, a clip that does not loop holds its last pose (a raised
// barrier stays raised).
class AnimationClip : public Object {
 public:
  AnimationClip() = default;
  AnimationClip(std::vector<AnimationTrack> tracks, bool loop);

  const std::vector<AnimationTrack>& tracks() const { return tracks_; }
  bool loop() const { return loop_; }
  float length() const { return length_; }

  // Where in the clip `stateTime` seconds after its start falls.
  float ClipTime(double stateTime) const;

 private:
  std::vector<AnimationTrack> tracks_;
  bool loop_ = false;
  float length_ = 0.0f;
};

}  // namespace engine
