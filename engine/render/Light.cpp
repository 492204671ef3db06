/*
 * Puts a directional light into the scene's RenderWorld while it is enabled. Its direction is
 * worked out from the object's transform on each call, so turning the object turns the light.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Fields.h"

namespace engine {

void Light::Reflect(TypeBuilder<Light>& b) {
  Field(b, "color", &Light::color_);
  Field(b, "intensity", &Light::intensity_);
  Field(b, "shadows", &Light::shadows_,
        EnumNames<LightShadows>{{"None", LightShadows::None},
                                {"Hard", LightShadows::Hard},
                                {"Soft", LightShadows::Soft}});
  Field(b, "shadowStrength", &Light::shadowStrength_);
}

void Light::SetShadowStrength(float strength) {
  shadowStrength_ = Clamp01(strength);
}

Vec3 Light::Direction() const {
  return transform().Forward().Normalized();
}

void Light::OnEnable() {
  scene().Service<RenderWorld>().Add(*this);
}

// Uses FindService and tests the result, so disabling the light in a scene that has no RenderWorld
// does nothing.
void Light::OnDisable() {
  if (auto* world = scene().FindService<RenderWorld>()) world->Remove(*this);
}

}  // namespace engine
