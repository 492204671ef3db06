#pragma once

#include "engine/core/Ref.h"
#include "game/rules/VerdictZone.h"

namespace game {

// A zone that always fines: the car is past a red light it had no chance to wait at.
class RedLight : public VerdictZone {
 public:
  engine::Ref<engine::GameObject> fine;

  static void Reflect(engine::TypeBuilder<RedLight>& b);

 protected:
  engine::GameObject& Verdict() override { return *fine; }
};

}  // namespace game
