#pragma once

#include <array>

namespace engine {

// The loudness shape of one note: rise over `attack`, fall to `sustain` over `decay`, hold
// while the note is held, then fade out over `release`. Times in seconds, levels 0..1.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.1f;

  // The gain `time` seconds into a note held for `held` seconds (the release follows it).
  float Gain(float time, float held) const;

  // The same shape as straight lines between these points, in time order: the start, the end
  // of the attack and of the decay (or the release, if it comes first), the release, silence.
  struct Point {
    float time;
    float gain;
  };
  std::array<Point, 5> Breakpoints(float held) const;
};

}  // namespace engine
