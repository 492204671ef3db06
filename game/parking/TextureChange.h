#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/List.h"

namespace game {

// Gives each mission its own ground: the shared ground material takes the chosen mission's
// texture as the scene starts.
class TextureChange : public engine::Behaviour {
 public:
  engine::List<engine::Ref<engine::Texture>> Ground =
      engine::List<engine::Ref<engine::Texture>>("Ground");
  engine::Ref<engine::Material> mat;

  static void Reflect(engine::TypeBuilder<TextureChange>& b);

  void Start() override;
};

}  // namespace game
