#include "app/autopilot/AutoplayRun.h"

#include <iostream>
#include <sstream>
#include <string>

#include "app/autopilot/LevelRun.h"
#include "app/autopilot/StopRequest.h"
#include "app/lib/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/core/Keys.h"
#include "game/core/Selections.h"
#include "game/school/GameManager.h"

namespace app {

namespace {

std::vector<int> LevelsAsked(const Options& options, int levelCount) {
  std::vector<int> levels;
  if (options.autoplay == "all") {
    for (int level = 0; level < levelCount; ++level) levels.push_back(level);
  } else {
    levels.push_back(options.autoplayLevel);
  }
  return levels;
}

}  // namespace

int DrivingSchoolLevelCount(engine::Engine& engine) {
  game::MainMenuSelections::LevelNo = 0;
  if (!engine.Scenes().LoadNow("GamePlay")) return 0;
  engine.RunFrames(1, 1.0 / 60.0);
  game::GameManager* manager = game::GameManager::Instance.TryGet();
  return manager ? static_cast<int>(manager->Levels.size()) : 0;
}

int RunAutoplay(engine::Engine& engine, const Options& options) {
  // The run's own report is on standard output; errors still show, as in any other run.
  engine::Log::SetEchoFrom(engine::LogLevel::Error);
  const int count = DrivingSchoolLevelCount(engine);
  if (count == 0) {
    std::cerr << "drivetown: autoplay: the Driving School scene has no levels\n";
    return 1;
  }
  const std::vector<int> levels = LevelsAsked(options, count);
  for (int level : levels) {
    if (level >= count) {
      std::cerr << "drivetown: autoplay: there is no level " << level + 1
                << " (the Driving School has levels 1 to " << count << ")\n";
      return 2;
    }
  }
  try {
    return RunAutoplay(engine, levels, std::cout);
  } catch (const AutoplayStopped&) {
    std::cout << "Autoplay: stopped before the end, as asked\n";
    return 130;
  }
}

int RunAutoplay(engine::Engine& engine, const std::vector<int>& levels, std::ostream& out) {
  const int cashAtStart = engine::Prefs::GetInt(game::keys::kCash);
  int totals = 0;
  bool loaded = false;
  for (size_t index = 0; index < levels.size(); ++index) {
    LevelRun run(engine, levels[index], out);
    if (!run.Open(loaded)) return 1;
    const LevelRun::Result result = run.Play();
    if (!result.completed) return 1;
    totals += result.total;
    const bool nextFollows = index + 1 < levels.size() && levels[index + 1] == levels[index] + 1;
    loaded = nextFollows && run.PressNext();
  }
  const int cashAtEnd = engine::Prefs::GetInt(game::keys::kCash);
  // The success line comes last, after every check, so nothing reading the output can take a
  // run whose cash went astray for a good one.
  if (cashAtEnd - cashAtStart != totals) {
    out << "Autoplay: the cash grew by " << cashAtEnd - cashAtStart << " (" << cashAtStart << " -> "
        << cashAtEnd << "), not by the sum of the totals shown (" << totals << ")\n";
    return 1;
  }
  if (!engine.Prefs().Saved()) {
    out << "Autoplay: the progress shown did not reach the store (" << engine.Prefs().Name()
        << ")\n";
    return 1;
  }
  out << "Autoplay: " << levels.size() << " level(s) completed; cash " << cashAtStart << " -> "
      << cashAtEnd << " (the levels' totals add up to " << totals << ")\n";
  return 0;
}

}  // namespace app
