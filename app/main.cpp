#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/lib/CommandLine.h"
#include "app/lib/WindowRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/render/RenderDemoScene.h"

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
  const std::filesystem::path dataDir = options->dataDir.empty()
                                            ? engine::SqlitePrefs::DefaultDirectory()
                                            : std::filesystem::path(options->dataDir);
  engine::Engine engine(engine::SqlitePrefs::Open(dataDir / "prefs.sqlite"));
  engine.Scenes().RegisterBuilder("Empty", [](engine::Scene&) {});
  engine::RegisterRenderDemoScenes(engine.Scenes());
  engine.Scenes().SetBuildList({"Empty"});
  engine.Scenes().LoadNow(options->scene.empty() ? "Empty" : options->scene);
  if (!options->headless) return app::RunWindowed(engine, *options);

  std::puts("drivetown: the engine runs headless; the game's scenes are not built yet.");
  const int frames = options->frames < 0 ? 60 : options->frames;
  engine.RunFrames(frames, 1.0 / 60.0);
  std::printf("drivetown: ran %d frames, %.2f s of game time\n", frames, engine.clock().time);
  return 0;
}
