/*
 * Plays one mission from loading its scene to reading off its outcome. Open writes the zero-based
 * mission number into the shared MissionNo, loads the list's scene and checks that the scene kept
 * that number. Play then finds the parking spot under the mission's root, gives it to a
 * ParkingPilot and lets the inherited DriveUntil step that pilot. Play needs a successful Open
 * first: it uses the active scene and the Gameplay instance without checking them, and times the
 * run from the moment Open recorded.
 */
#include "app/autopilot/MissionRun.h"

#include <ostream>

#include "app/autopilot/ParkingPilot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "game/core/Keys.h"
#include "game/core/Selections.h"
#include "game/parking/Gameplay.h"
#include "game/parking/ParkingPoint.h"
#include "game/school/HealthBar.h"

namespace app {

namespace {

// Hits a car can take in a run; the health bar starts every mission with this many.
constexpr int kFullHealth = 5;

// The spot of the running mission: the live one under the mission's root.
game::ParkingPoint* SpotOf(const engine::Scene& scene, const engine::GameObject& root) {
  // The climb starts at the point's own object, so a spot sitting on the root itself counts too.
  // The first match wins, and null means the mission has none.
  for (game::ParkingPoint* point : scene.FindComponents<game::ParkingPoint>()) {
    for (const engine::GameObject* at = &point->gameObject(); at; at = at->parent()) {
      if (at == &root) return point;
    }
  }
  return nullptr;
}

}  // namespace

// Titles count from 1 while mission_ stays zero-based: mission 0 of the Parking list is titled
// "Parking 1".
MissionRun::MissionRun(engine::Engine& engine, List list, int mission, std::ostream& out)
    : PlayedRun(engine, std::string(ListName(list)) + " " + std::to_string(mission + 1), out),
      list_(list),
      mission_(mission) {}

const char* MissionRun::SceneName(List list) {
  return list == List::Parking ? "Parking" : "OneTouch";
}

const char* MissionRun::ListName(List list) {
  return list == List::Parking ? "Parking" : "One-Touch";
}

// Leaves the list's scene loaded with mission 0 selected, so a run still has to call Open to get
// its own mission.
int MissionRun::Count(engine::Engine& engine, List list) {
  if (!engine.Scenes().HasScene(SceneName(list))) return 0;
  game::MainMenuSelections::MissionNo = 0;
  if (!engine.Scenes().LoadNow(SceneName(list))) return 0;
  engine.RunFrames(1, kFrameSeconds);
  game::Gameplay* run = game::Gameplay::Instance.TryGet();
  return run ? run->Missions.Count() : 0;
}

bool MissionRun::Open() {
  game::MainMenuSelections::MissionNo = mission_;
  if (!engine_.Scenes().LoadNow(SceneName(list_))) {
    out_ << title_ << ": the " << SceneName(list_) << " scene would not load\n";
    return false;
  }
  Frames(2);
  // MissionNo is read back because the scene may have changed it while starting; Play would
  // otherwise look for its spot under a mission that is not running.
  if (game::MainMenuSelections::MissionNo != mission_ || !game::Gameplay::Instance.TryGet()) {
    out_ << title_ << ": the scene opened mission " << game::MainMenuSelections::MissionNo + 1
         << " instead\n";
    return false;
  }
  // Taken after the two opening frames, so they do not count towards the reported time.
  startedAt_ = engine_.clock().time;
  return true;
}

MissionRun::Result MissionRun::Play() {
  Result result;
  const int cashBefore = engine::Prefs::GetInt(game::keys::kCash);
  out_ << title_ << ":\n";
  engine::Scene& scene = *engine_.ActiveScene();
  game::Gameplay& run = *game::Gameplay::Instance;
  engine::GameObject& complete = *run.CompletePanel;
  game::ParkingPoint* spot = SpotOf(scene, *run.Missions[mission_]);
  if (!spot || !spot->POS.TryGet()) {
    Failed("the mission has no parking spot with a pose", {}, "starting");
    return result;
  }
  // The key family follows the spot's own Onetouch flag, not the list the run was made for.
  const std::string key =
      game::keys::Family(spot->Onetouch ? game::keys::kOneTouch : game::keys::kMissions, mission_);
  ParkingPilot pilot(scene, spot->transform(), *spot->POS);
  pilot.SetControls(run.Controls.TryGet());
  const bool reached = DriveUntil(
      complete, *run.FailPanel, kTimeLimit,
      [&](float seconds) {
        pilot.Step(seconds);
        return pilot.GaveUp() ? std::string("the autopilot gave up") : std::string();
      },
      [&] { return pilot.CarPosition(); }, [&] { return pilot.doing(); });
  if (!reached) return result;
  Frames(2);
  pilot.Release();
  if (!DismissAdvert()) {
    Failed("the advert over the complete panel would not close", pilot.CarPosition(),
           "at the spot");
    return result;
  }
  // Health left at 3 means 5 - 3 = 2 crashes.
  const int crashes = kFullHealth - game::HealthBar::health;
  out_ << "  completed in " << static_cast<int>(engine_.clock().time - startedAt_)
       << " s of game time after " << pilot.Plans() << " plan(s), " << crashes << " crash(es)\n";
  result = Booked(complete, cashBefore, key, "rewards");
  // Reaching the complete panel is not enough: a single crash marks the run as not completed,
  // though the rest of the booked result is kept.
  if (crashes > 0) {
    out_ << "  the car crashed on its way into the spot\n";
    result.completed = false;
  }
  return result;
}

}  // namespace app
