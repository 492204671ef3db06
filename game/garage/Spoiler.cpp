#include "game/garage/Spoiler.h"

#include "engine/core/Prefs.h"
#include "engine/core/Registered.h"
#include "engine/scene/Fields.h"
#include "game/core/Keys.h"

namespace game {

void Spoiler::Awake() {
  engine::RegisterInstance(instance, *this);
  // It hides nothing: the models are hidden as the car is built.
  spoilers[engine::Prefs::GetInt(keys::kSpoilerNo)]->SetActive(true);
}

void Spoiler::Reflect(engine::TypeBuilder<Spoiler>& b) {
  engine::Field(b, "spoilers", &Spoiler::spoilers);
}

}  // namespace game
