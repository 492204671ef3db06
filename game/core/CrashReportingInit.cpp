/*
 * Starts an asynchronous dependency check when the component starts and hands it one shared
 * handler. That handler reads the result and either logs the failure and stops, or brings up the
 * default app and then has uncaught exceptions reported as fatal.
 */
#include "game/core/CrashReportingInit.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "packages/crash/App.h"
#include "packages/crash/Reporter.h"

namespace game {

namespace {

void OnDependenciesChecked(const crash::DependencyTask& task) {
  const crash::DependencyStatus status = task.Result();
  if (status != crash::DependencyStatus::Available) {
    engine::Log::Error("Could not resolve all " + std::string(crash::kProductName) +
                       " dependencies: " + std::string(crash::ToString(status)));
    return;
  }
  crash::App::DefaultInstance();
  crash::Reporter::SetReportUncaughtExceptionsAsFatal(true);
}

}  // namespace

std::shared_ptr<const crash::DependencyTask::Handler> CrashReportingInit::CompletionHandler() {
  // A function-local static is initialised once even if several threads arrive together; later
  // calls share the same handler.
  static const auto handler =
      std::make_shared<const crash::DependencyTask::Handler>(&OnDependenciesChecked);
  return handler;
}

void CrashReportingInit::Start() {
  crash::App::CheckAndFixDependenciesAsync().ContinueWith(CompletionHandler());
}

void CrashReportingInit::AddTo(engine::Scene& scene) {
  // A scene that already has the component is left as it is, so a repeated call adds no second
  // object.
  if (scene.FindComponent<CrashReportingInit>(true) != nullptr) return;
  scene.CreateObject("CrashReporting").AddComponent<CrashReportingInit>();
}

}  // namespace game
