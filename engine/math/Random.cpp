#include "engine/math/Random.h"

#include <cmath>

namespace engine {

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;

// Spreads nearby seeds (1, 2, 3...) over the whole state space so their streams look unrelated.
uint64_t MixSeed(uint64_t seed) {
  uint64_t z = seed + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

Random::Random(uint64_t seed) : state_(MixSeed(seed)) {
  NextUInt();
}

uint32_t Random::NextUInt() {
  uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  // The low bits of a congruential state are weak; fold the high bits down and rotate by the top
  // five so every output bit depends on the whole state.
  uint32_t folded = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  uint32_t rotation = static_cast<uint32_t>(old >> 59);
  return (folded >> rotation) | (folded << ((32 - rotation) & 31));
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly, so every step is equally likely and 1 is reachable.
  constexpr float kSteps = static_cast<float>((1u << 24) - 1u);
  return static_cast<float>(NextUInt() >> 8) / kSteps;
}

float Random::Range(float min, float max) {
  float value = min + (max - min) * Value();
  // Rounding in the multiply must not step outside the bounds the caller asked for.
  float low = min < max ? min : max;
  float high = min < max ? max : min;
  return Clamp(value, low, high);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Reject the few values at the bottom that would make some results more likely than others.
  uint32_t threshold = (0u - span) % span;
  uint32_t draw;
  do {
    draw = NextUInt();
  } while (draw < threshold);
  return static_cast<int>(static_cast<int64_t>(min) + draw % span);
}

Vec2 Random::InsideUnitCircle() {
  // Square root of the radius keeps points evenly spread rather than bunched at the centre.
  float radius = std::sqrt(Value());
  float angle = Value() * 2.0f * kPi;
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vec3 Random::OnUnitSphere() {
  // Uniform height and uniform angle round it cover a sphere evenly.
  float height = Range(-1.0f, 1.0f);
  float angle = Value() * 2.0f * kPi;
  float ring = std::sqrt(1.0f - height * height);
  return {ring * std::cos(angle), height, ring * std::sin(angle)};
}

}  // namespace engine
