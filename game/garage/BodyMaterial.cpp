/*
 * Picks the body's shared material once, at start, from two stored keys and the current car.
 */
#include "game/garage/BodyMaterial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Fields.h"
#include "game/core/Keys.h"
#include "game/core/Selections.h"

namespace game {

void BodyMaterial::Start() {
  renderer_ = engine::Ref<engine::MeshRenderer>(gameObject().GetComponent<engine::MeshRenderer>());
  // Both conditions must hold: with "decal" 1 and "player" 3, car 3 gets BodyDecal and car 2 gets
  // BodyColor.
  const bool decalOnThisCar = engine::Prefs::GetInt(keys::kDecal) == 1 &&
                              engine::Prefs::GetInt(keys::kPlayer) == GarageSelections::PlayerNo;
  renderer_->SetSharedMaterial(decalOnThisCar ? BodyDecal : BodyColor);
}

void BodyMaterial::Reflect(engine::TypeBuilder<BodyMaterial>& b) {
  engine::Field(b, "BodyColor", &BodyMaterial::BodyColor);
  engine::Field(b, "BodyDecal", &BodyMaterial::BodyDecal);
}

}  // namespace game
