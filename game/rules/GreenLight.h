#pragma once

#include "engine/core/Ref.h"
#include "game/rules/VerdictZone.h"

namespace game {

// A zone that always rewards: the car passes a light that is green for it.
class GreenLight : public VerdictZone {
 public:
  engine::Ref<engine::GameObject> reward;

  static void Reflect(engine::TypeBuilder<GreenLight>& b);

 protected:
  engine::GameObject& Verdict() override { return *reward; }
};

}  // namespace game
