#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/autopilot/AutoplayRun.h"
#include "app/autopilot/StopRequest.h"
#include "app/lib/CommandLine.h"
#include "app/lib/CrashSetup.h"
#include "app/lib/GameSetup.h"
#include "app/lib/ScenarioRun.h"
#include "app/lib/StartTimeline.h"
#include "app/lib/WindowRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/scene/SceneFiles.h"
#include "game/core/CrashReportingInit.h"
#include "game/core/Selections.h"

namespace {

// The scene the game opens on: the first of the build list.
std::string FirstScene(engine::Engine& engine, const app::Options& options) {
  if (!options.scene.empty()) return options.scene;
  // --level alone opens that Driving School level.
  if (options.level >= 0) return "GamePlay";
  const auto& scenes = engine.Scenes().BuildList();
  return scenes.empty() ? std::string("RenderDemo") : scenes.front();
}

int RunHeadless(engine::Engine& engine, const app::Options& options) {
  const int frames = options.frames < 0 ? 600 : options.frames;
  engine.RunFrames(frames, 1.0 / 60.0);
  std::printf("drivetown: ran %d frames, %.2f s of game time, in scene \"%s\"\n", frames,
              engine.clock().time,
              engine.ActiveScene() ? engine.ActiveScene()->name().c_str() : "(none)");
  return 0;
}

// Installs the game: 0, or the exit code of what stopped it, which it has said. It runs no
// component's callbacks, so it may run beside the window's making on a thread of its own.
int Install(engine::Engine& engine, const app::Options& options,
            const app::StartTimeline& timeline) {
  try {
    app::InstallGame(engine, options);
    timeline.Mark("game installed");
  } catch (const app::ContentNotFound& missing) {
    std::fprintf(stderr, "drivetown: %s\n", missing.what());
    return 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "drivetown: the game's content is faulty: %s\n", failure.what());
    return 1;
  }
  return 0;
}

// Opens the game's first scene (a scenario opens its own), on the main thread, where every
// callback of its components runs: 0, or the exit code of what stopped it, which it has said.
int OpenFirstScene(engine::Engine& engine, const app::Options& options) {
  if (!options.script.empty()) return 0;
  if (options.level >= 0) {
    const int count = app::DrivingSchoolLevelCount(engine);
    if (options.level >= count) {
      std::fprintf(stderr,
                   "drivetown: there is no level %d (the Driving School has levels 1 to %d)\n",
                   options.level + 1, count);
      return 2;
    }
    // Counting opened the first level; the one asked for opens below.
    game::MainMenuSelections::LevelNo = options.level;
  }
  const std::string first = FirstScene(engine, options);
  if (!engine.Scenes().LoadNow(first)) {
    std::fprintf(stderr, "drivetown: cannot open the scene \"%s\"\n", first.c_str());
    return 1;
  }
  // The splash scene switches crash reporting on; a scene opened directly gets it too.
  game::CrashReportingInit::AddTo(*engine.ActiveScene());
  if (options.crashTest) app::InstallCrashTest(engine);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "drivetown: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::fputs(app::VersionText().c_str(), stdout);
    return 0;
  }
  if (options->checkContent) return app::CheckGameContent(*options, std::cout);
  if (options->crashReports) return app::ListCrashReports(std::cout);
  // Before the engine, so it outlives every scene that reports to it.
  const app::StartTimeline timeline(options->profileStart);
  app::SetUpCrashReports();

  const std::filesystem::path dataDir = options->dataDir.empty()
                                            ? engine::SqlitePrefs::DefaultDirectory()
                                            : std::filesystem::path(options->dataDir);
  engine::Engine engine(engine::SqlitePrefs::Open(dataDir / engine::SqlitePrefs::kFileName));
  engine.Scenes().SetTimeline(timeline.Listener());
  timeline.Mark("saved progress open");
  // Empty: the game runs on the real clock (in a window) or for --frames frames (headless).
  std::function<int()> drive;
  if (!options->script.empty()) {
    // A scenario plays on the virtual clock and loads its own scenes; in a window it is drawn
    // too, so its screenshots show each screen exactly as it stood at that line.
    drive = [&] { return app::RunScenario(engine, options->script, std::cout); };
  } else if (!options->autoplay.empty()) {
    // A window hears SIGTERM as a request to close it; headless, the signal asks directly.
    if (options->headless) app::StopOnTermSignals();
    drive = [&] { return app::RunAutoplay(engine, *options); };
  }
  auto install = [&] { return Install(engine, *options, timeline); };
  auto open = [&] { return OpenFirstScene(engine, *options); };
  // In a window the game installs itself while the window opens.
  if (!options->headless) return app::RunWindowed(engine, *options, install, open, drive);
  if (const int status = install()) return status;
  if (const int status = open()) return status;
  return drive ? drive() : RunHeadless(engine, *options);
}
