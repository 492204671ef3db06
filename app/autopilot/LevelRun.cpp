/*
 * Plays one Driving School level by pressing its on-screen buttons and letting an Autopilot drive
 * the car. Open loads the scene, or takes over one already loaded, and must succeed before Play,
 * which uses the GameManager instance without checking it. Play listens for bookings, starts the
 * car, then drives with the pilot and the interface handled in the same callback until the level
 * is decided, and hands the finished panel to Booked. PressNext comes after a completed Play and
 * moves on to the next level's scene.
 */
#include "app/autopilot/LevelRun.h"

#include <cstdio>
#include <ostream>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/StopRequest.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "game/core/Keys.h"
#include "game/core/Selections.h"
#include "game/rules/TeachingPrompt.h"
#include "game/school/GameManager.h"
#include "game/school/HealthBar.h"
#include "game/school/Player.h"
#include "game/school/ResultPanels.h"
#include "game/school/StartTutorial.h"
#include "packages/ads/HouseAdsView.h"

namespace app {

namespace {

// Hits a car can take in a run; the health bar starts every level with this many.
constexpr int kFullHealth = 5;

}  // namespace

LevelRun::LevelRun(engine::Engine& engine, int level, std::ostream& out)
    : PlayedRun(engine, "Level " + std::to_string(level + 1), out), level_(level) {}

LevelRun::~LevelRun() {
  // The controller outlives the run when its scene stays loaded.
  if (game::GameManager* manager = booking_.TryGet()) {
    // The listener captures this run, so a booking made after the run is gone would otherwise call
    // into a destroyed object.
    manager->onBooked.RemoveListener(bookingListener_);
  }
}

bool LevelRun::Open(bool alreadyLoaded) {
  if (!alreadyLoaded) {
    game::MainMenuSelections::LevelNo = level_;
    if (!engine_.Scenes().LoadNow("GamePlay")) {
      out_ << "Level " << level_ + 1 << ": the Driving School scene would not load\n";
      return false;
    }
  }
  Frames(2);
  // Checked on both paths, but it matters most when the scene was taken over: after Next on index
  // 2 the game itself must have moved LevelNo to 3, as nothing here sets it.
  if (game::MainMenuSelections::LevelNo != level_ || !game::GameManager::Instance.TryGet()) {
    out_ << "Level " << level_ + 1 << ": the scene opened level "
         << game::MainMenuSelections::LevelNo + 1 << " instead\n";
    return false;
  }
  // The clock starts before the engine and belt are dealt with, so the time Play prints includes
  // them.
  startedAt_ = engine_.clock().time;
  return true;
}

// Called before the car is started, so bookings made during the start are recorded too.
// `verdicts_` keeps the address of the shown object, not a copy. Only gains need a sign added: 50
// prints as +50, while -20 brings its own.
void LevelRun::FollowBookings() {
  game::GameManager& manager = *game::GameManager::Instance;
  booking_ = engine::Ref<game::GameManager>(manager);
  bookingListener_ =
      manager.onBooked.AddListener([this](const engine::GameObject& shown, int coins) {
        verdicts_.push_back({&shown, coins});
        out_ << "  verdict: " << TextOf(shown) << " (books " << (coins > 0 ? "+" : "") << coins
             << ")\n";
      });
}

void LevelRun::UseInterface(const Autopilot& pilot) {
  game::GameManager& manager = *game::GameManager::Instance;
  // The pilot goes on wanting the same indicator over many steps, so the highlight is tested to
  // avoid pressing a button that is already on. A wish of None presses nothing.
  if (pilot.wantedIndicator() != Autopilot::Indicator::None) {
    engine::GameObject& button = pilot.wantedIndicator() == Autopilot::Indicator::Left
                                     ? *manager.LeftButton
                                     : *manager.RightButton;
    // Child 1 is the highlight that shows the indicator on.
    if (button.activeInHierarchy() && !button.GetChild(1).activeSelf()) Click(button);
  }
  engine::Scene* scene = engine_.ActiveScene();
  if (!scene) return;
  for (game::TeachingPrompt* check : scene->FindComponents<game::TeachingPrompt>()) {
    const engine::GameObject& prompt = check->Prompt();
    if (!prompt.activeInHierarchy()) {
      promptFrames_.erase(&prompt);
      continue;
    }
    // Counts calls in a row with the prompt showing; a new entry starts at 0, and hiding the
    // prompt drops it. The count is erased before the click, so a prompt that stays up gets the
    // full reading time again instead of a click on every call.
    if (++promptFrames_[&prompt] < kPromptReadFrames) continue;
    promptFrames_.erase(&prompt);
    if (auto* button = prompt.GetComponentInChildren<engine::Button>()) {
      out_ << "  prompt: " << TextOf(prompt) << " (dismissed)\n";
      Click(button->gameObject());
    }
  }
}

// Succeeds only once the button has left the screen. A missing tutorial, an index past its
// buttons, an empty entry or a button that does not show in time all give false.
bool LevelRun::FollowTutorialStep(int index) {
  game::StartTutorial* tutorial = game::StartTutorial::Instance.TryGet();
  if (!tutorial || index >= static_cast<int>(tutorial->Button.size())) return false;
  engine::GameObject* button = tutorial->Button[static_cast<size_t>(index)].TryGet();
  if (!button || !WaitUntilShown(*button, 5.0)) return false;
  return ClickUntil(*button, [&] { return !button->activeInHierarchy(); });
}

bool LevelRun::StartDriving() {
  game::GameManager& manager = *game::GameManager::Instance;
  if (level_ == 0) {
    // The tutorial's highlighted buttons, in its order: start the vehicle, then the belt.
    if (!FollowTutorialStep(0) || !FollowTutorialStep(1)) {
      return Failed("the tutorial's start and seat-belt buttons did not show", "starting");
    }
  } else {
    // The order matters: the prompt has to go first, then the controls have to show, and only then
    // is the belt button looked up beneath them.
    engine::GameObject& prompt = *manager.EngineStart;
    auto* start = prompt.GetComponentInChildren<engine::Button>();
    if (!start) return Failed("the engine-start prompt has no button", "starting");
    if (!ClickUntil(start->gameObject(), [&] { return !prompt.activeInHierarchy(); })) {
      return Failed("the engine-start prompt stayed after its button was pressed", "starting");
    }
    engine::GameObject& controls = *manager.Controls;
    if (!WaitUntilShown(controls, 5.0)) {
      return Failed("the driving controls did not show after the engine start", "starting");
    }
    engine::GameObject* belt = controls.Find("Dashboard/Seatbelt");
    if (!belt) return Failed("the controls have no seat-belt button", "starting");
    game::Player* car = game::Player::Instance.TryGet();
    // The belt is judged by the car's own state, not by the look of the button.
    if (!car || !ClickUntil(*belt, [&] { return car->seatbelt; })) {
      return Failed("the seat-belt button did not fasten the belt", "starting");
    }
  }
  return true;
}

// Makes a short-lived Autopilot just to read the car's position, so it also works before Play has
// made its own. Constructing one does not touch the car's input.
bool LevelRun::Failed(const std::string& why, const std::string& doing) {
  engine::Vec3 where;
  if (engine_.ActiveScene()) where = Autopilot(*engine_.ActiveScene()).CarPosition();
  return PlayedRun::Failed(why, where, doing);
}

LevelRun::Result LevelRun::Play() {
  Result result;
  // Read before anything can be booked, so that Booked has the cash from before the run to compare
  // with.
  const int cashBefore = engine::Prefs::GetInt(game::keys::kCash);
  out_ << title_ << ":\n";
  FollowBookings();
  // This and the later early exits return the Result not marked completed, which RunAutoplay takes
  // as a failure.
  if (!StartDriving()) return result;
  game::GameManager& manager = *game::GameManager::Instance;
  engine::GameObject& complete = *manager.CompletePanel;
  Autopilot pilot(*engine_.ActiveScene());
  const bool reached = DriveUntil(
      complete, *manager.FailPanel, kTimeLimit,
      [&](float seconds) {
        pilot.Step(seconds);
        UseInterface(pilot);
        return std::string();
      },
      [&] { return pilot.CarPosition(); }, [&] { return pilot.doing(); });
  if (!reached) return result;
  Frames(2);
  pilot.Release();
  // The interstitial that came with the panel covers it until it is closed.
  if (!DismissAdvert()) {
    // Called for its report alone; the return value is not needed, as `result` already stands for
    // a failed run.
    Failed("the advert over the complete panel would not close", "at the finish");
    return result;
  }
  // Hits are what is missing from full health: a health of 3 gives 5 - 3 = 2. The seconds are cut,
  // not rounded, so 83.9 prints as 83.
  out_ << "  completed in " << static_cast<int>(engine_.clock().time - startedAt_)
       << " s of game time, " << kFullHealth - game::HealthBar::health << " hit(s) from traffic\n";
  // The completion key ends in the index from 0, so the run titled "Level 3" uses the suffix 2.
  return Booked(complete, cashBefore, std::string(game::keys::kLevels) + std::to_string(level_),
                "rewards");
}

bool LevelRun::PressNext() {
  game::GameManager* manager = game::GameManager::Instance.TryGet();
  if (!manager) return false;
  engine::GameObject* next = manager->CompletePanel->Find("Card/Next");
  if (!next) return false;
  Click(*next);
  // The scene reloads on the next frame; the new controller registers itself.
  for (int frame = 0; frame < 10 && game::GameManager::Instance.TryGet() == manager; ++frame) {
    Frames(1);
  }
  // `manager` is only compared by address here, since its object may have gone with the old scene.
  // The wait also ends when the old controller has gone and none has replaced it, so a different
  // instance is not enough: there must be one.
  return game::GameManager::Instance.TryGet() != manager &&
         game::GameManager::Instance.TryGet() != nullptr;
}

}  // namespace app
