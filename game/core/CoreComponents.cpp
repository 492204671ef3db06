/*
 * Defines the physics layers in the engine, then registers the crash reporting component.
 */
#include "game/core/CoreComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/core/CrashReportingInit.h"
#include "game/core/Tags.h"

namespace game {

void RegisterCoreComponents() {
  RegisterLayers();
  engine::RegisterComponent<CrashReportingInit>();
}

}  // namespace game
