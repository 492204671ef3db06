/*
 * Follows attack, decay and sustain while a note is held, then fades linearly from the level
 * reached.
 */
#include "engine/audio/Envelope.h"

#include <algorithm>

namespace engine {

namespace {

float HeldLevel(const Envelope& envelope, float time) {
  // With an attack of 0 no time from 0 on is below it, so the division is skipped; decay works
  // alike.
  if (time < envelope.attack) return time / envelope.attack;
  const float afterAttack = time - envelope.attack;
  if (afterAttack < envelope.decay) {
    return 1.0f - (1.0f - envelope.sustain) * (afterAttack / envelope.decay);
  }
  return envelope.sustain;
}

}  // namespace

float Envelope::Gain(float time, float held) const {
  if (time < 0.0f) return 0.0f;
  if (time < held) return HeldLevel(*this, time);
  if (release <= 0.0f) return 0.0f;
  const float faded = 1.0f - (time - held) / release;
  // A note let go early fades from where it got to: attack 0.1 and held 0.05 release from 0.5.
  return faded <= 0.0f ? 0.0f : HeldLevel(*this, held) * std::min(faded, 1.0f);
}

std::array<Envelope::Point, 5> Envelope::Breakpoints(float held) const {
  // Short notes make points coincide at `held`; there are still five.
  const float attackEnd = std::min(attack, held);
  const float decayEnd = std::min(attack + decay, held);
  const float level = HeldLevel(*this, held);
  return {Point{0.0f, 0.0f}, Point{attackEnd, HeldLevel(*this, attackEnd)},
          Point{decayEnd, HeldLevel(*this, decayEnd)}, Point{held, level},
          Point{held + release, 0.0f}};
}

}  // namespace engine
