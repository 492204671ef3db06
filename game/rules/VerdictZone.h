#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// A zone with a fixed verdict: every time the player's car enters, the verdict object shows for
// 3 seconds. There is no state; a second entry within the 3 seconds keeps it shown, and the
// first entry's `off` still hides it on time.
class VerdictZone : public engine::Behaviour {
 public:
  static constexpr double kShownSeconds = 3.0;

  static void Reflect(engine::TypeBuilder<VerdictZone>& b);

  void OnTriggerEnter(engine::Collider& other) override;
  // Delayed call: hides the verdict object.
  void off();

 protected:
  virtual engine::GameObject& Verdict() = 0;
};

}  // namespace game
