#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/CrashReportingInit.h"
#include "packages/crash/App.h"
#include "packages/crash/Reporter.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;

// A component whose every frame fails.
class Faulty : public engine::Behaviour {
 public:
  void Update() override { throw std::runtime_error("a wheel came off"); }
};

// A scene with a CrashReportingInit, the reporter configured with a folder of the test's own.
class CrashReportingInitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    root_ = fs::temp_directory_path() /
            ("drivetown-init-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    engine_.Scenes().RegisterBuilder("Start", [](engine::Scene& scene) {
      scene.CreateObject("CrashReporting").AddComponent<CrashReportingInit>();
    });
  }
  void TearDown() override {
    crash::Reporter::SetReportUncaughtExceptionsAsFatal(false);
    engine_.Scenes().UnloadAll();
    fs::remove_all(root_);
    engine::Log::SetEcho(true);
  }

  void Configure(const fs::path& folder) {
    crash::AppOptions options;
    options.productName = "drivetown";
    options.version = "test";
    options.reportsFolder = folder;
    crash::App::SetOptions(options);
  }
  // Starts the scene and waits (in real time: the check runs on a worker) until `done`.
  bool StartAndWaitFor(const std::function<bool()>& done) {
    if (!engine_.Scenes().LoadNow("Start")) return false;
    engine_.RunFrames(1, kFrame);
    for (int i = 0; i < 500 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

  engine::Engine engine_;
  fs::path root_;
};

// Kept first: the default instance, once made, lasts for the process.
TEST_F(CrashReportingInitTest, AFolderThatCannotBeMadeIsLoggedAndLeavesTheReporterOff) {
  std::ofstream(root_ / "file") << "not a folder";
  Configure(root_ / "file" / "crashes");
  const std::string line =
      "Could not resolve all Crash Reporter dependencies: UnavailableReportsFolder";
  EXPECT_TRUE(StartAndWaitFor([&] { return engine::Log::Saw(line, engine::LogLevel::Error); }));
  EXPECT_FALSE(crash::Reporter::IsReportingUncaughtExceptionsAsFatal());
  EXPECT_FALSE(crash::App::IsInitialised());
}

TEST_F(CrashReportingInitTest, AWritableFolderSwitchesTheReporterOn) {
  Configure(root_ / "crashes");
  EXPECT_TRUE(StartAndWaitFor(crash::Reporter::IsReportingUncaughtExceptionsAsFatal));
  EXPECT_TRUE(crash::App::IsInitialised());
  EXPECT_TRUE(fs::is_directory(root_ / "crashes"));
  EXPECT_FALSE(engine::Log::Saw("Could not resolve", engine::LogLevel::Error));
}

// Every start-up attaches the same handler, made once and kept; each start-up's check runs it
// (the reporter, switched off in between, comes on again every time).
TEST_F(CrashReportingInitTest, RepeatedStartUpsShareOneCompletionHandler) {
  Configure(root_ / "crashes");
  const auto first = CrashReportingInit::CompletionHandler();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(StartAndWaitFor(crash::Reporter::IsReportingUncaughtExceptionsAsFatal));
    EXPECT_EQ(CrashReportingInit::CompletionHandler().get(), first.get());
    crash::Reporter::SetReportUncaughtExceptionsAsFatal(false);
  }
  EXPECT_FALSE(engine::Log::Saw("Could not resolve", engine::LogLevel::Error));
}

// With the reporter on, a component's exception is still the engine's to catch and log: the
// game goes on and no report is written.
TEST_F(CrashReportingInitTest, AComponentsExceptionIsLoggedNotReported) {
  Configure(root_ / "crashes");
  ASSERT_TRUE(StartAndWaitFor(crash::Reporter::IsReportingUncaughtExceptionsAsFatal));
  engine_.ActiveScene()->CreateObject("Wheel").AddComponent<Faulty>();
  engine_.RunFrames(3, kFrame);
  EXPECT_TRUE(engine::Log::Saw("a wheel came off", engine::LogLevel::Error));
  EXPECT_TRUE(fs::is_empty(root_ / "crashes"));
}

// A scene opened directly gets the start-up component once, however often it is asked.
TEST_F(CrashReportingInitTest, AScenesOpenedDirectlyGetsOneStartUp) {
  engine_.Scenes().RegisterBuilder("Bare", [](engine::Scene&) {});
  ASSERT_TRUE(engine_.Scenes().LoadNow("Bare"));
  CrashReportingInit::AddTo(*engine_.ActiveScene());
  CrashReportingInit::AddTo(*engine_.ActiveScene());
  EXPECT_EQ(engine_.ActiveScene()->FindComponents<CrashReportingInit>(true).size(), 1u);
}

}  // namespace
}  // namespace game
