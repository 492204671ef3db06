#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

namespace game {

// A part of the level that slows the game down for a while to teach something: the teaching
// prompts of the rule checks and the first lesson's tutorial zones. They take turns on the one
// time scale, and when one's slow motion is over the game goes back to the slow motion another
// still holds instead of normal speed, so a prompt still up keeps the time it was given to be
// read until its button is pressed.
class SlowMotion : public engine::Behaviour {
 public:
  // The time scale this part keeps the game at now, or nothing while it holds none.
  virtual std::optional<float> HeldTimeScale() const = 0;

  // The speed the game goes on at once `ending`'s slow motion is over: the deepest slow motion
  // another part of the scene still holds, else normal speed.
  static float SpeedAfter(const engine::Scene& scene, const SlowMotion* ending);
  // Ends `ending`'s slow motion at that speed; a paused game stays paused, its resume decides.
  static void End(const engine::Scene& scene, const SlowMotion* ending);
  static bool Paused();
};

}  // namespace game
