/*
 * Exposes no fields, as the component holds no data.
 */
#include "game/rules/Indicator.h"

namespace game {

void Indicator::Reflect(engine::TypeBuilder<Indicator>&) {}

}  // namespace game
