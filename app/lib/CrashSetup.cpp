#include "app/lib/CrashSetup.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <thread>

#include "drivetown/BuildInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "packages/crash/App.h"
#include "packages/crash/ReportFolder.h"
#include "packages/crash/Reporter.h"
#include "packages/crash/SceneTracker.h"

namespace app {

namespace {

constexpr const char* kProduct = "drivetown";

// Waits, frame by frame, for the reporter that the splash scene switches on, then crashes.
class CrashTest : public engine::EngineSystem {
 public:
  void InputPhase(engine::Scene&) override {
    if (crash::Reporter::IsReportingUncaughtExceptionsAsFatal()) CrashOnPurpose();
    if (std::chrono::steady_clock::now() - started_ > std::chrono::seconds(10)) {
      engine::Log::Error("--crash-test: the crash reporter did not come on; nothing crashed");
      std::exit(1);
    }
    // The check runs on a worker thread in real time; headless frames take almost none.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

 private:
  // The sanitizers would stop the write before it faults; the test wants the real signal.
  // A pointer the compiler cannot see is null, so the write really faults rather than being
  // turned into a trap instruction.
  [[gnu::noinline, gnu::no_sanitize("address", "undefined")]] static void CrashOnPurpose() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
  }

  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace

void SetUpCrashReports() {
  crash::AppOptions options;
  options.productName = kProduct;
  options.version = game::kVersion;
  options.build = game::kBuildId;
  options.reportsFolder = crash::App::DefaultReportsFolder(kProduct);
  crash::App::SetOptions(options);
  crash::App::UnreadReport();
}

int ListCrashReports(std::ostream& out) {
  const crash::ReportFolder folder(crash::App::DefaultReportsFolder(kProduct));
  folder.NameStacks();
  const auto reports = folder.List();
  if (reports.empty()) {
    out << "No crash reports in " << folder.path().string() << "\n";
    return 0;
  }
  for (const auto& report : reports) {
    out << report.string() << "\n    " << crash::Headline(report) << "\n";
  }
  return 0;
}

void InstallCrashTest(engine::Engine& engine) {
  engine.AddSystem(std::make_unique<CrashTest>());
}

}  // namespace app
