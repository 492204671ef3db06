/*
 * Registers the render component types with the component registry in one call, by one template
 * instantiation per type.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RegisterRenderComponents() {
  RegisterComponent<MeshRenderer>();
  RegisterComponent<Camera>();
  RegisterComponent<Light>();
}

}  // namespace engine
