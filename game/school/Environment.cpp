/*
 * Start builds the unrotated prefab first and only then deactivates its own object; `environment`
 * must be set by then.
 */
#include "game/school/Environment.h"

#include "engine/scene/Fields.h"

namespace game {

void Environment::Reflect(engine::TypeBuilder<Environment>& b) {
  engine::Field(b, "environment", &Environment::environment);
}

void Environment::Start() {
  engine::Instantiate(*environment, engine::Vec3{}, engine::Quat::Identity());
  gameObject().SetActive(false);
}

}  // namespace game
