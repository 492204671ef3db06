/*
 * Sets the ground texture once in Start; the mission number indexes Ground directly, so its
 * textures must follow the missions' order.
 */
#include "game/parking/TextureChange.h"

#include "engine/scene/Fields.h"
#include "game/core/Selections.h"

namespace game {

void TextureChange::Reflect(engine::TypeBuilder<TextureChange>& b) {
  engine::Field(b, "Ground", &TextureChange::Ground);
  engine::Field(b, "mat", &TextureChange::mat);
}

void TextureChange::Start() {
  mat->SetMainTexture(Ground[MainMenuSelections::MissionNo]);
}

}  // namespace game
