/*
 * Settings live as a scene service, so everyone asking for a scene's settings shares one object.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Scene.h"

namespace engine {

RenderSettings::RenderSettings(Scene&) {}

RenderSettings& RenderSettings::Of(Scene& scene) {
  return scene.Service<RenderSettings>();
}

}  // namespace engine
