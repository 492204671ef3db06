#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Light::Reflect(TypeBuilder<Light>&) {}

void Light::SetShadowStrength(float strength) {
  shadowStrength_ = Clamp01(strength);
}

Vec3 Light::Direction() const {
  return transform().Forward().Normalized();
}

void Light::OnEnable() {
  scene().Service<RenderWorld>().Add(*this);
}

void Light::OnDisable() {
  if (auto* world = scene().FindService<RenderWorld>()) world->Remove(*this);
}

}  // namespace engine
