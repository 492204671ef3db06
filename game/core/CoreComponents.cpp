#include "game/core/CoreComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/core/CrashReportingInit.h"

namespace game {

void RegisterCoreComponents() {
  engine::RegisterComponent<CrashReportingInit>();
}

}  // namespace game
