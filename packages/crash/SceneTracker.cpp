/*
 * Passes a loaded scene's name to Reporter for use in a report.
 */
#include "packages/crash/SceneTracker.h"

#include "engine/core/Scene.h"
#include "packages/crash/Reporter.h"

namespace crash {

void SceneTracker::SceneLoaded(engine::Scene& scene) {
  Reporter::SetScene(scene.name());
}

}  // namespace crash
