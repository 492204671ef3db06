#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {

// What a track moves on its target object.
enum class AnimatedProperty {
  Position,    // local position
  Rotation,    // local Euler angles in degrees (interpolated as angles, so 0 → 360 spins)
  Scale,       // local scale
  ColorAlpha,  // the alpha of the object's graphic (an image's colour) or animatable alpha
  Active,      // the object's active flag; on from a key value of 1, off from 0
};

// How values move from one key to the next.
enum class KeyEase {
  Linear,
  Smooth,  // eases in and out of every key
  Step,    // holds each key's value until the next key
};

struct Keyframe {
  float time = 0.0f;
  // Position, rotation and scale use all three; alpha and the active flag use x.
  Vec3 value;
};

// One animated property of one object below the animator ("" is the animator's own object,
// "Boom/Arm" a descendant by path).
struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  KeyEase ease = KeyEase::Linear;
  // In ascending time.
  std::vector<Keyframe> keys;

  // The value at `time`: the first key's value before it, the last key's after it.
  Vec3 Sample(float time) const;
  float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }
};

const char* AnimatedPropertyName(AnimatedProperty property);

}  // namespace engine
