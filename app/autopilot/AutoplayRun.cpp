/*
 * Turns the autoplay options into a list of runs, plays them in order and checks the money at the
 * end. The options form of RunAutoplay gets its list from AutoplayItems, and both it and the
 * level-number form end in the overload that takes items. There each item becomes a LevelRun or a
 * MissionRun that is opened and played, and the first one that fails ends everything with 1. Only
 * after the last run are the summed totals compared with the cash in Prefs and the store asked
 * whether it was saved.
 */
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

using Kind = AutoplayItem::Kind;

// For the two mission kinds only: Level would come out as OneTouch, so callers deal with levels
// before they get here.
MissionRun::List ListOf(Kind kind) {
  return kind == Kind::Parking ? MissionRun::List::Parking : MissionRun::List::OneTouch;
}

}  // namespace

// Appends to `items` without clearing it, so the caller passes an empty list. `autoplayLevel` is
// an index from 0 while the messages count from 1: with 8 levels, index 7 is the last one and
// index 8 is refused as level 9.
int AutoplayItems(engine::Engine& engine, const Options& options,
                  std::vector<AutoplayItem>& items) {
  const bool all = options.autoplay == "all";
  // A request that names a mission list skips this block, so the level scene is not loaded just to
  // be counted.
  if (all || options.autoplayList.empty()) {
    const int count = DrivingSchoolLevelCount(engine);
    if (count == 0) {
      std::cerr << "drivetown: autoplay: the Driving School scene has no levels\n";
      return 1;
    }
    if (!all && options.autoplayLevel >= count) {
      std::cerr << "drivetown: autoplay: there is no level " << options.autoplayLevel + 1
                << " (the Driving School has levels 1 to " << count << ")\n";
      return 2;
    }
    if (!all) {
      items.push_back({Kind::Level, options.autoplayLevel});
      return 0;
    }
    for (int level = 0; level < count; ++level) items.push_back({Kind::Level, level});
  }
  for (Kind kind : {Kind::Parking, Kind::OneTouch}) {
    const MissionRun::List list = ListOf(kind);
    const bool asked = options.autoplayList == (kind == Kind::Parking ? "parking" : "onetouch");
    if (!all && !asked) continue;
    const int count = MissionRun::Count(engine, list);
    // A list without missions is passed over with a note when everything was asked for, but is a
    // refusal when it was asked for by name.
    if (count == 0 && all) {
      std::cout << MissionRun::ListName(list) << ": the game has no " << MissionRun::SceneName(list)
                << " scene with missions; none played\n";
      continue;
    }
    if (count == 0) {
      std::cerr << "drivetown: autoplay: the game has no " << MissionRun::SceneName(list)
                << " scene with missions\n";
      return 2;
    }
    if (!all && options.autoplayLevel >= count) {
      std::cerr << "drivetown: autoplay: there is no " << MissionRun::ListName(list) << " mission "
                << options.autoplayLevel + 1 << " (the list has missions 1 to " << count << ")\n";
      return 2;
    }
    if (!all) {
      items.push_back({kind, options.autoplayLevel});
      continue;
    }
    for (int mission = 0; mission < count; ++mission) items.push_back({kind, mission});
  }
  return 0;
}

// Leaves the scene loaded with level 0 selected; the first LevelRun still loads its own. A scene
// that will not load, a missing manager and an empty level list all give 0, which AutoplayItems
// reports as one error.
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
  std::vector<AutoplayItem> items;
  if (const int refused = AutoplayItems(engine, options, items)) return refused;
  try {
    return RunAutoplay(engine, items, std::cout);
  } catch (const AutoplayStopped&) {
    std::cout << "Autoplay: stopped before the end, as asked\n";
    return 130;
  }
}

int RunAutoplay(engine::Engine& engine, const std::vector<int>& levels, std::ostream& out) {
  std::vector<AutoplayItem> items;
  for (int level : levels) items.push_back({Kind::Level, level});
  return RunAutoplay(engine, items, out);
}

int RunAutoplay(engine::Engine& engine, const std::vector<AutoplayItem>& items, std::ostream& out) {
  const int cashAtStart = engine::Prefs::GetInt(game::keys::kCash);
  int totals = 0;
  int levels = 0;
  bool loaded = false;
  for (size_t index = 0; index < items.size(); ++index) {
    const AutoplayItem& item = items[index];
    PlayedRun::Result result;
    if (item.kind == Kind::Level) {
      LevelRun run(engine, item.number, out);
      if (!run.Open(loaded)) return 1;
      result = run.Play();
      if (!result.completed) return 1;
      // Next is pressed only when the following item is the level straight after this one. For
      // levels 2, 3 and 7, the run of 3 takes over the scene that Next opened, while 7 loads
      // afresh because it is not 4. A failed press also leaves `loaded` false, so the next Open
      // loads the scene itself.
      const bool nextFollows = index + 1 < items.size() && items[index + 1].kind == Kind::Level &&
                               items[index + 1].number == item.number + 1;
      loaded = nextFollows && run.PressNext();
      ++levels;
    } else {
      MissionRun run(engine, ListOf(item.kind), item.number, out);
      if (!run.Open()) return 1;
      result = run.Play();
      if (!result.completed) return 1;
      loaded = false;
    }
    // Levels and missions share one sum: totals of 120 and 180 need the cash to go from, say, 500
    // to exactly 800.
    totals += result.total;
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
  out << "Autoplay: " << levels << " level(s) and " << items.size() - static_cast<size_t>(levels)
      << " mission(s) completed; cash " << cashAtStart << " -> " << cashAtEnd
      << " (the runs' totals add up to " << totals << ")\n";
  return 0;
}

}  // namespace app
