#pragma once

#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// A small, fast, seedable generator (permuted congruential, 64-bit state, 32-bit output).
// Each owner keeps its own, so a seed replays the same traffic and the same test run.
class Random {
 public:
  explicit Random(uint64_t seed);

  // Every 32-bit value equally likely.
  uint32_t NextUInt();
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform in [min, max], both ends included; the bounds may come in either order.
  float Range(float min, float max);
  // Uniform in [min, max), so Range(0, count) picks an index; min when the range is empty.
  int Range(int min, int max);

  // A uniform point on the unit circle's disc, and a uniform direction.
  Vec2 InsideUnitCircle();
  Vec3 OnUnitSphere();

 private:
  uint64_t state_;
};

}  // namespace engine
