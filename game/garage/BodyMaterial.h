#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// On a car's body: paints it with its decal material when the garage left the decal on for
// this very car ("decal" 1 and "player" the current car), else with its plain paint. Both are
// the materials the garage edits, so the colours and the decal texture follow the garage.
class BodyMaterial : public engine::Behaviour {
 public:
  engine::Ref<engine::Material> BodyColor;
  engine::Ref<engine::Material> BodyDecal;

  void Start() override;

  static void Reflect(engine::TypeBuilder<BodyMaterial>& b);

 private:
  engine::Ref<engine::MeshRenderer> renderer_;
};

}  // namespace game
