/*
 * Exposes the fine to scenes, next to what VerdictZone reflects.
 */
#include "game/rules/RedLight.h"

#include "engine/scene/Fields.h"

namespace game {

void RedLight::Reflect(engine::TypeBuilder<RedLight>& b) {
  b.Inherit<VerdictZone>();
  engine::Field(b, "fine", &RedLight::fine);
}

}  // namespace game
