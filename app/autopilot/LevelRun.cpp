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
#include "game/school/GameManager.h"
#include "game/school/HealthBar.h"
#include "game/school/Player.h"
#include "game/school/ResultPanels.h"
#include "game/school/StartTutorial.h"
#include "game/school/reward.h"
#include "packages/ads/HouseAdsView.h"

namespace app {

namespace {

// Hits a car can take in a run; the health bar starts every level with this many.
constexpr int kFullHealth = 5;

std::string Where(engine::Vec3 point) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", point.x, point.y, point.z);
  return text;
}

std::string TextIn(const engine::Ref<engine::Text>& text) {
  const engine::Text* found = text.TryGet();
  return found ? found->text() : std::string("?");
}

}  // namespace

LevelRun::LevelRun(engine::Engine& engine, int level, std::ostream& out)
    : engine_(engine), level_(level), out_(out) {}

void LevelRun::Frames(int count) {
  if (StopRequested()) throw AutoplayStopped{};
  engine_.RunFrames(count, kFrameSeconds);
}

void LevelRun::Click(engine::GameObject& object) {
  engine::UiDriver driver(engine_, kFrameSeconds);
  driver.ClickObject(object);
}

bool LevelRun::ClickUntil(engine::GameObject& object, const std::function<bool()>& done) {
  for (int attempt = 0; attempt < kClickAttempts && !done(); ++attempt) {
    Click(object);
    // What a press starts (an animation, a delayed call) may take a few frames to show.
    for (int frame = 0; frame < 15 && !done(); ++frame) Frames(1);
  }
  return done();
}

bool LevelRun::DismissAdvert() {
  engine::Scene* scene = engine_.ActiveScene();
  const std::string card = std::string(ads::HouseAdsView::kRootName) + "/Interstitial";
  engine::GameObject* advert = scene ? scene->Find(card) : nullptr;
  if (!advert || !advert->activeInHierarchy()) return true;
  engine::GameObject* close = advert->Find("Close");
  if (!close || !WaitUntilShown(*close, kAdvertWait)) return false;
  return ClickUntil(*close, [&] { return !advert->activeInHierarchy(); });
}

bool LevelRun::WaitUntilShown(engine::GameObject& object, double seconds) {
  const double until = engine_.clock().time + seconds;
  while (!object.activeInHierarchy()) {
    if (engine_.clock().time > until) return false;
    Frames(1);
  }
  return true;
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
  if (game::MainMenuSelections::LevelNo != level_ || !game::GameManager::Instance.TryGet()) {
    out_ << "Level " << level_ + 1 << ": the scene opened level "
         << game::MainMenuSelections::LevelNo + 1 << " instead\n";
    return false;
  }
  startedAt_ = engine_.clock().time;
  return true;
}

std::string LevelRun::TextOf(const engine::GameObject& object) const {
  const auto* text = object.GetComponentInChildren<engine::Text>(true);
  return text ? text->text() : object.Path();
}

void LevelRun::WatchVerdicts() {
  engine::Scene* scene = engine_.ActiveScene();
  if (!scene) return;
  auto note = [&](const engine::GameObject& object, int coins) {
    if (!object.activeInHierarchy()) {
      shownVerdicts_.erase(&object);
      return;
    }
    if (!shownVerdicts_.insert(&object).second) return;
    out_ << "  verdict: " << TextOf(object) << " (books " << (coins > 0 ? "+" : "") << coins
         << ")\n";
  };
  for (const game::reward* booked : scene->FindComponents<game::reward>(true)) {
    note(booked->gameObject(), booked->coins);
  }
  for (const game::fine* booked : scene->FindComponents<game::fine>(true)) {
    note(booked->gameObject(), booked->coins);
  }
}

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
    if (!car || !ClickUntil(*belt, [&] { return car->seatbelt; })) {
      return Failed("the seat-belt button did not fasten the belt", "starting");
    }
  }
  return true;
}

bool LevelRun::Failed(const std::string& why, const std::string& doing) {
  engine::Vec3 where;
  if (engine_.ActiveScene()) where = Autopilot(*engine_.ActiveScene()).CarPosition();
  out_ << "Level " << level_ + 1 << ": NOT COMPLETED after " << engine_.clock().time - startedAt_
       << " s: " << why << "; the car was at " << Where(where) << ", " << doing << "\n";
  return false;
}

LevelRun::Result LevelRun::Play() {
  Result result;
  const int cashBefore = engine::Prefs::GetInt(game::keys::kCash);
  out_ << "Level " << level_ + 1 << ":\n";
  if (!StartDriving()) return result;
  game::GameManager& manager = *game::GameManager::Instance;
  engine::GameObject& complete = *manager.CompletePanel;
  engine::GameObject& failed = *manager.FailPanel;
  Autopilot pilot(*engine_.ActiveScene());
  double last = engine_.clock().time;
  while (!complete.activeInHierarchy()) {
    const double now = engine_.clock().time;
    pilot.Step(static_cast<float>(now - last));
    last = now;
    Frames(1);
    WatchVerdicts();
    if (watch) watch();
    if (failed.activeInHierarchy()) {
      Failed("the fail panel showed", pilot.doing());
      return result;
    }
    if (engine_.clock().time - startedAt_ > kTimeLimit) {
      Failed("out of time", pilot.doing());
      return result;
    }
  }
  Frames(2);
  WatchVerdicts();
  pilot.Release();
  // The interstitial that came with the panel covers it until it is closed.
  if (!DismissAdvert()) {
    Failed("the advert over the complete panel would not close", "at the finish");
    return result;
  }
  const auto* panel = complete.GetComponent<game::CompletePanel>();
  const int cashAfter = engine::Prefs::GetInt(game::keys::kCash);
  const std::string key = std::string(game::keys::kLevels) + std::to_string(level_);
  result.completed = true;
  result.total = cashAfter - cashBefore;
  out_ << "  completed in " << static_cast<int>(engine_.clock().time - startedAt_)
       << " s of game time, " << kFullHealth - game::HealthBar::health << " hit(s) from traffic\n";
  if (panel) {
    out_ << "  level reward " << TextIn(panel->LevelReward) << ", rewards "
         << TextIn(panel->CashEarned) << ", fines " << TextIn(panel->Fine) << ", total "
         << TextIn(panel->TotalReward) << "\n";
    if (TextIn(panel->TotalReward) != std::to_string(result.total)) {
      out_ << "  the cash grew by " << result.total << ", not by the total shown\n";
      result.completed = false;
    }
  }
  out_ << "  cash " << cashBefore << " -> " << cashAfter << "; " << key << " = "
       << engine::Prefs::GetInt(key) << "\n";
  if (engine::Prefs::GetInt(key) != 1) {
    out_ << "  the completion key was not written\n";
    result.completed = false;
  }
  return result;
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
  return game::GameManager::Instance.TryGet() != manager &&
         game::GameManager::Instance.TryGet() != nullptr;
}

}  // namespace app
