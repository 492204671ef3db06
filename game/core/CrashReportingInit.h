#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "packages/crash/DependencyTask.h"

namespace engine {
class Scene;
}

namespace game {

// Switches crash reporting on when its scene starts: it asks the reporter to check (and repair
// where it can) what it depends on, and when that check is done either logs why reporting
// cannot run or initialises the reporter and has uncaught exceptions reported as fatal.
class CrashReportingInit : public engine::Behaviour {
 public:
  void Start() override;

  // The one completion handler of every start-up, made the first time it is needed. It may run
  // on the check's worker thread: it only logs and sets the reporter's switch.
  static std::shared_ptr<const crash::DependencyTask::Handler> CompletionHandler();

  // Puts a CrashReportingInit into a scene that has none (a scene opened directly, without the
  // splash scene that carries it).
  static void AddTo(engine::Scene& scene);
};

}  // namespace game
