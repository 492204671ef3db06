/*
 * Fills the two end-of-run panels from the scene's run controller. Each does its work in Start, so
 * the numbers are those of the moment the panel first shows, and showing it again neither
 * refreshes nor books anything. `Parking` chooses both the played number and the controller, and
 * the virtual Earned, CompletionKey and failCause let the same code serve both kinds of run.
 */
#include "game/school/ResultPanels.h"

#include "engine/scene/Fields.h"
#include "game/core/Ads.h"
#include "game/core/Cash.h"
#include "game/core/Keys.h"
#include "game/core/Selections.h"
#include "game/school/GameManager.h"

namespace game {

namespace {

// The 0-based number of what was played: the mission in the mission scenes, else the level.
int PlayedNumber(bool parking) {
  return parking ? MainMenuSelections::MissionNo : MainMenuSelections::LevelNo;
}

}  // namespace

void CompletePanel::Reflect(engine::TypeBuilder<CompletePanel>& b) {
  engine::Field(b, "Parking", &CompletePanel::Parking);
  engine::Field(b, "LevelText", &CompletePanel::LevelText);
  engine::Field(b, "QouteText", &CompletePanel::QouteText);
  engine::Field(b, "CashEarned", &CompletePanel::CashEarned);
  engine::Field(b, "LevelReward", &CompletePanel::LevelReward);
  engine::Field(b, "Fine", &CompletePanel::Fine);
  engine::Field(b, "TotalReward", &CompletePanel::TotalReward);
  engine::Field(b, "Qoute", &CompletePanel::Qoute);
}

void CompletePanel::Start() {
  // Indexes both `Qoute` and the controller's `LevelReward`, so each needs an entry for it; the
  // label shows one more, so number 4 reads as 5.
  const int number = PlayedNumber(Parking);
  QouteText->SetText(Qoute[number]);
  LevelText->SetText(std::to_string(number + 1));
  RunController& run = Parking ? *RunController::Mission(scene()) : *GameManager::Instance;
  const int levelReward = run.LevelReward[number];
  const int earned = run.Earned();
  // Fines are negative, so they are added below: 300 earned, 500 for the level and -200 in fines
  // give 600.
  const int fines = run.fine;
  LevelReward->SetText(std::to_string(levelReward));
  // The missions obey no rules worth coins: their panel keeps what the scene wrote there.
  if (!Parking) CashEarned->SetText(std::to_string(earned));
  Fine->SetText(std::to_string(fines));
  // Summed wide so extreme scene values cannot wrap.
  const int total = Cash::Saturate(static_cast<int64_t>(earned) + levelReward + fines);
  TotalReward->SetText(std::to_string(total));
  // Cash and completion key go in one call, with the same total that the panel shows.
  Cash::BookCompletedRun(total, run.CompletionKey());
  WithAds([](ads::AdsManager& ads) {
    ads.ShowBannerTopLeft();
    ads.ShowRectangleBannerBottomLeft();
  });
}

void FailPanel::Reflect(engine::TypeBuilder<FailPanel>& b) {
  engine::Field(b, "Parking", &FailPanel::Parking);
  engine::Field(b, "LevelText", &FailPanel::LevelText);
  engine::Field(b, "QouteText", &FailPanel::QouteText);
  engine::Field(b, "Qoute", &FailPanel::Qoute);
  engine::Field(b, "ReasonText", &FailPanel::ReasonText);
  engine::Field(b, "ZoneReason", &FailPanel::ZoneReason);
  engine::Field(b, "CrashReason", &FailPanel::CrashReason);
  engine::Field(b, "PedestrianReason", &FailPanel::PedestrianReason);
}

void FailPanel::Start() {
  const int number = PlayedNumber(Parking);
  QouteText->SetText(Qoute[number]);
  LevelText->SetText(std::to_string(number + 1));
  engine::Text* reason = ReasonText.TryGet();
  // The reason line is optional; the quote and the number are already set by now.
  if (reason == nullptr) return;
  // The complete panel needs a controller to book a run; this one books nothing, so a missing
  // controller simply counts as no known cause.
  const RunController* run =
      Parking ? RunController::Mission(scene()) : GameManager::Instance.TryGet();
  const RunController::FailCause cause =
      run != nullptr ? run->failCause() : RunController::FailCause::None;
  switch (cause) {
    case RunController::FailCause::FatalZone:
      reason->SetText(ZoneReason);
      break;
    case RunController::FailCause::Crashes:
      reason->SetText(CrashReason);
      break;
    case RunController::FailCause::Pedestrian:
      reason->SetText(PedestrianReason);
      break;
    case RunController::FailCause::None:
      reason->SetText("");
      break;
  }
}

}  // namespace game
