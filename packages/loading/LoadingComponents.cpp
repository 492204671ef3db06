/*
 * Registers SceneLoader, the package's one component type, through the engine's component
 * registration.
 */
#include "packages/loading/LoadingComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "packages/loading/SceneLoader.h"

namespace loading {

void RegisterLoadingComponents() {
  engine::RegisterComponent<SceneLoader>();
}

}  // namespace loading
