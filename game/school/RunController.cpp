/*
 * Carries the course of a run that both kinds of scene share. Failing and finishing both pass
 * EndRun first, which lets only one of them through: Fail goes on to FailAd and Failed by delayed
 * calls, while a finish point poses the car, plays the fanfare and runs FinishSequence as a
 * routine. Restart, NextOf and Home leave the run by loading a scene, so the next one starts with
 * fresh objects.
 */
#include "game/school/RunController.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "game/core/Ads.h"
#include "game/school/GameManager.h"
#include "game/settings/MusicManager.h"
#include "packages/tween/Tween.h"
#include "packages/vehicle/DriveCamera.h"

namespace game {

void RunController::Reflect(engine::TypeBuilder<RunController>& b) {
  engine::Field(b, "Testing", &RunController::Testing);
  engine::Field(b, "TestLevel", &RunController::TestLevel);
  engine::Field(b, "CompletePanel", &RunController::CompletePanel);
  engine::Field(b, "PausePanel", &RunController::PausePanel);
  engine::Field(b, "FailPanel", &RunController::FailPanel);
  engine::Field(b, "Controls", &RunController::Controls);
  engine::Field(b, "EngineStart", &RunController::EngineStart);
  engine::Field(b, "DriveCamera", &RunController::DriveCamera);
  engine::Field(b, "CommercialBreak", &RunController::CommercialBreak);
  engine::Field(b, "Dashboard", &RunController::Dashboard);
  engine::Field(b, "Music", &RunController::Music);
  engine::Field(b, "Drums", &RunController::Drums);
  engine::Field(b, "LevelReward", &RunController::LevelReward);
  engine::Field(b, "fine", &RunController::fine);
  b.Op("Restart", &RunController::Restart)
      .Op("Home", &RunController::Home)
      .Op("Fail", &RunController::Fail)
      .Op("Down", &RunController::Down)
      .Op("HomeWait", &RunController::HomeWait)
      .Op("FailAd", &RunController::FailAd)
      .Op("Failed", &RunController::Failed);
}

RunController* RunController::Mission(const engine::Scene& scene) {
  for (RunController* run : scene.FindComponents<RunController>()) {
    // A GameManager is a RunController too, so the search meets it and has to pass over it.
    if (dynamic_cast<GameManager*>(run) == nullptr) return run;
  }
  return nullptr;
}

void RunController::Restart() {
  // The level number is left alone, so the same level starts again; in the school,
  // GameManager::Start also undoes a pause's time scale of 0.
  engine::Engine::Current().Scenes().LoadScene(scene().buildIndex());
}

void RunController::NextOf(int& number, int count) {
  WithAds([](ads::AdsManager& ads) { ads.HideAllBanners(); });
  // `number` counts from 0, so count - 1 is the last; a count of 0 leads to the menu as well.
  if (number >= count - 1) {
    engine::Engine::Current().Scenes().LoadScene("MainMenu");
    return;
  }
  // Raised before the load, since in the school the reloaded scene's GameManager::Start picks the
  // level by it.
  ++number;
  engine::Engine::Current().Scenes().LoadScene(scene().buildIndex());
}

void RunController::Home() {
  // After a pause the time scale is still 0, so it goes back to 1 before the delayed call is
  // scheduled.
  engine::Time::SetTimeScale(1.0f);
  WithAds([](ads::AdsManager& ads) { ads.HideAllBanners(); });
  CommercialBreak->SetActive(true);
  Invoke(&RunController::HomeWait, 3.0);
}

void RunController::HomeWait() {
  WithAds([](ads::AdsManager& ads) { ads.ShowInterstitial(); });
  engine::Engine::Current().Scenes().LoadScene("MainMenu");
}

void RunController::Down() {
  CarBody().SetDrag(0.0f);
}

void RunController::Fail() {
  // The health bar asks every step while it is empty: the run fails once.
  if (!EndRun()) return;
  TakeControls(5.0f);
  // The break notice shows 3 seconds after the failure and the fail panel 3 seconds later, at 6.
  Invoke(&RunController::FailAd, 3.0);
}

bool RunController::EndRun() {
  if (runEnded_) return false;
  runEnded_ = true;
  return true;
}

// Callers end the run first, so a ControlWait still pending sees runEnded and leaves the controls
// hidden.
void RunController::TakeControls(float drag) {
  Controls->SetActive(false);
  CarBody().SetDrag(drag);
}

void RunController::FailAd() {
  WithAds([](ads::AdsManager& ads) { ads.HideAllBanners(); });
  CommercialBreak->SetActive(true);
  Invoke(&RunController::Failed, 3.0);
}

void RunController::Failed() {
  WithAds([](ads::AdsManager& ads) {
    ads.ShowInterstitial();
    ads.ShowBannerTopLeft();
    ads.ShowRectangleBannerBottomLeft();
  });
  CommercialBreak->SetActive(false);
  FailPanel->SetActive(true);
}

engine::Vec3 RunController::PoseSpot(const engine::Transform& car, const engine::Transform& pose,
                                     const engine::Transform& point) {
  // A car at (3, 0.5, 40), a pose at x 5 and a point at z 48 give (5, 0.5, 48); keeping the car's
  // own height stops it from sinking or rising.
  return {pose.position().x, car.position().y, point.position().z};
}

void RunController::DrawIntoPose(engine::Transform& car, const engine::Transform& pose,
                                 const engine::Transform& point, bool backedIn) {
  tween::Tween::Move(car, PoseSpot(car, pose, point), kPoseSeconds);
  engine::Vec3 angles = pose.eulerAngles();
  // A half turn about the vertical axis: 90 becomes 270.
  if (backedIn) angles.y += 180.0f;
  tween::Tween::RotateLocal(car, angles, kPoseSeconds);
}

void RunController::PlayFanfare() {
  MusicManager::instance->PauseTrack();
  Drums->Play();
  Music->Stop();
}

// `run` and `point` are references kept across the waits, so both must outlive the routine.
engine::Routine RunController::FinishSequence(RunController& run, engine::GameObject& point,
                                              FinishEnding ending, double holdSeconds) {
  // As long as kPoseSeconds, so a car posed at the same moment has arrived when the ending begins.
  co_await engine::Seconds(1.0);
  if (ending == FinishEnding::Effect) {
    point.GetChild(2).SetActive(true);
  } else {
    run.DriveCamera->GetComponent<vehicle::DriveCamera>()->SetTarget(nullptr);
  }
  co_await engine::Seconds(holdSeconds);
  run.CommercialBreak->SetActive(true);
  co_await engine::Seconds(3.0);
  WithAds([](ads::AdsManager& ads) { ads.ShowInterstitial(); });
  run.CommercialBreak->SetActive(false);
  // The panel books the run's cash as it shows, and with it, in the same unit, the key that
  // records the run as completed.
  run.CompletePanel->SetActive(true);
}

}  // namespace game
