/*
 * Exposes the reward object to scenes, next to what VerdictZone reflects.
 */
#include "game/rules/GreenLight.h"

#include "engine/scene/Fields.h"

namespace game {

void GreenLight::Reflect(engine::TypeBuilder<GreenLight>& b) {
  b.Inherit<VerdictZone>();
  engine::Field(b, "reward", &GreenLight::reward);
}

}  // namespace game
