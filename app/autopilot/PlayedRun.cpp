/*
 * Plays a run by stepping the engine in fixed frames, pressing interface objects and polling
 * whether panels are active. DriveUntil alternates the driver's step with one frame until a panel,
 * the time limit or the driver ends it, and Booked then checks the saved cash and completion key
 * against what the panel shows. Time limits and failure reports count from startedAt_, which has
 * to hold the clock's time at the start of the run before DriveUntil is called.
 */
#include "app/autopilot/PlayedRun.h"

#include <cstdio>
#include <ostream>

#include "app/autopilot/StopRequest.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "game/core/Keys.h"
#include "game/school/ResultPanels.h"
#include "packages/ads/HouseAdsView.h"

namespace app {

namespace {

std::string Where(engine::Vec3 point) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", point.x, point.y, point.z);
  return text;
}

// An unset reference reads as "?", which can never equal a number, so Booked treats a missing
// total as a mismatch.
std::string TextIn(const engine::Ref<engine::Text>& text) {
  const engine::Text* found = text.TryGet();
  return found ? found->text() : std::string("?");
}

}  // namespace

PlayedRun::PlayedRun(engine::Engine& engine, std::string title, std::ostream& out)
    : engine_(engine), title_(std::move(title)), out_(out) {}

void PlayedRun::Frames(int count) {
  // The stop is checked once per call, before the batch, so waiting loops ask for one frame at a
  // time to react quickly. The exception unwinds through those loops to whoever plays the run.
  if (StopRequested()) throw AutoplayStopped{};
  engine_.RunFrames(count, kFrameSeconds);
}

void PlayedRun::Click(engine::GameObject& object) {
  engine::UiDriver driver(engine_, kFrameSeconds);
  driver.ClickObject(object);
}

bool PlayedRun::ClickUntil(engine::GameObject& object, const std::function<bool()>& done) {
  // An effect that already shows gets no press. Otherwise up to 5 presses are each followed by up
  // to 15 frames, a quarter of a second of game time.
  for (int attempt = 0; attempt < kClickAttempts && !done(); ++attempt) {
    Click(object);
    // What a press starts (an animation, a delayed call) may take a few frames to show.
    for (int frame = 0; frame < 15 && !done(); ++frame) Frames(1);
  }
  return done();
}

bool PlayedRun::DismissAdvert() {
  engine::Scene* scene = engine_.ActiveScene();
  const std::string card = std::string(ads::HouseAdsView::kRootName) + "/Interstitial";
  engine::GameObject* advert = scene ? scene->Find(card) : nullptr;
  // No scene, no advert and a hidden advert all count as success, so this may be called whether or
  // not one came up.
  if (!advert || !advert->activeInHierarchy()) return true;
  engine::GameObject* close = advert->Find("Close");
  if (!close || !WaitUntilShown(*close, kAdvertWait)) return false;
  return ClickUntil(*close, [&] { return !advert->activeInHierarchy(); });
}

bool PlayedRun::WaitUntilShown(engine::GameObject& object, double seconds) {
  const double until = engine_.clock().time + seconds;
  while (!object.activeInHierarchy()) {
    if (engine_.clock().time > until) return false;
    Frames(1);
  }
  return true;
}

std::string PlayedRun::TextOf(const engine::GameObject& object) const {
  const auto* text = object.GetComponentInChildren<engine::Text>(true);
  return text ? text->text() : object.Path();
}

bool PlayedRun::Failed(const std::string& why, engine::Vec3 where, const std::string& doing) {
  out_ << title_ << ": NOT COMPLETED after " << engine_.clock().time - startedAt_ << " s: " << why
       << "; the car was at " << Where(where) << ", " << doing << "\n";
  // The result is false in every case, so callers can report and leave in one return statement.
  return false;
}

bool PlayedRun::DriveUntil(engine::GameObject& complete, engine::GameObject& failed,
                           double timeLimit, const DriveStep& step,
                           const std::function<engine::Vec3()>& where,
                           const std::function<std::string()>& doing) {
  double last = engine_.clock().time;
  while (!complete.activeInHierarchy()) {
    const double now = engine_.clock().time;
    // The step comes before the frame so its input applies to that frame. Its first call gets 0
    // seconds, as no frame has run yet.
    const std::string stopped = step(static_cast<float>(now - last));
    last = now;
    if (!stopped.empty()) return Failed(stopped, where(), doing());
    Frames(1);
    if (watch) watch();
    // Failure and the time limit are tested before the loop looks at the complete panel again, so
    // they win when they fall on the same frame.
    if (failed.activeInHierarchy()) return Failed("the fail panel showed", where(), doing());
    if (engine_.clock().time - startedAt_ > timeLimit)
      return Failed("out of time", where(), doing());
  }
  return true;
}

PlayedRun::Result PlayedRun::Booked(engine::GameObject& complete, int cashBefore,
                                    const std::string& key, const std::string& rewardsLabel) {
  Result result;
  const auto* panel = complete.GetComponent<game::CompletePanel>();
  const int cashAfter = engine::Prefs::GetInt(game::keys::kCash);
  result.completed = true;
  result.total = cashAfter - cashBefore;
  if (panel) {
    out_ << "  level reward " << TextIn(panel->LevelReward) << ", " << rewardsLabel << " "
         << TextIn(panel->CashEarned) << ", fines " << TextIn(panel->Fine) << ", total "
         << TextIn(panel->TotalReward) << "\n";
    // Compared as text: cash going from 500 to 800 needs a panel that reads exactly "300".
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

}  // namespace app
