#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/school/ArrowFace.h"
#include "game/school/Checkpoint.h"
#include "game/school/FinishPoint.h"
#include "game/school/RunComponents.h"
#include "game/school/StartTutorial.h"
#include "game/settings/MusicManager.h"
#include "packages/vehicle/DriveCamera.h"
#include "packages/vehicle/MobileControls.h"
#include "tests/game/school/SchoolFixture.h"

namespace game::testing {

// The Driving School scene of the spine's fixture with a route laid into the chosen level: a
// chain of checkpoints along +z from the level's start ending at a finish point, the guide arrow
// in the level root, the drive camera, a music player and the car's interior and body models.
class RunFixture : public SchoolFixture {
 protected:
  // Where the route's goals stand; the finish comes after the last checkpoint.
  static constexpr float kGoalSpacing = 30.0f;
  static constexpr engine::Vec3 kPose{4.0f, 0.0f, 0.0f};  // x offset of the finish pose
  static constexpr float kPoseYaw = 180.0f;

  void SetUp() override {
    SchoolFixture::SetUp();
    RegisterRunComponents();
    engine::AudioSystem::Install(engine_);
    silence_ = std::make_shared<engine::AudioClip>(
        2, std::vector<int16_t>(static_cast<size_t>(30 * engine::AudioClip::kFrequency) * 2));
  }

  // Loads the scene on `level` with `checkpoints` checkpoints and runs its start-up.
  void OpenRoute(int level, int checkpoints) {
    MainMenuSelections::LevelNo = level;
    ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
    engine::Scene& s = scene();
    engine::GameObject& root = *s.Find("Levels/Level" + std::to_string(level));
    origin_ = s.Find("StartPositions/Start" + std::to_string(level))->transform().position();
    LayRoute(s, root, checkpoints);
    AddTutorial(s, *s.Find("Canvas/Tutorial"));
    arrow_ = &s.CreateObject("Arrow", &root).AddComponent<ArrowFace>();
    arrow_->transform().SetPosition(origin_ + engine::Vec3{0, 2, 0});

    GameManager& gm = *GameManager::Instance;
    engine::GameObject& camera = s.CreateObject("DriveCamera");
    camera.AddComponent<vehicle::DriveCamera>().mode = vehicle::CameraMode::Cockpit;
    gm.DriveCamera = camera;
    gm.Music->SetClip(silence_);
    gm.Drums->SetClip(silence_);

    engine::GameObject& player = s.CreateObject("MusicPlayer");
    player.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    auto& music = player.AddComponent<MusicManager>();
    music.musicList.push_back(silence_);
    music.songProgressSlider = s.CreateObject("Progress").AddComponent<engine::Slider>();

    Frames(1);
    ads::CallLog::Clear();
    engine::GameObject& car = Player::Instance->gameObject();
    this->car().Interior = s.CreateObject("Interior", &car);
    engine::GameObject& body = s.CreateObject("Body", &car);
    body.SetActive(false);
    this->car().Body = body;
  }

  void LayRoute(engine::Scene& s, engine::GameObject& root, int checkpoints) {
    for (int i = 0; i <= checkpoints; ++i) {
      const bool finish = i == checkpoints;
      engine::GameObject& goal =
          s.CreateObject(finish ? "Finish" : "Checkpoint" + std::to_string(i), &root);
      goal.SetActive(i == 0);
      goal.transform().SetPosition(GoalPosition(i));
      auto& zone = goal.AddComponent<engine::BoxCollider>();
      zone.SetSize({8, 4, 2});
      zone.SetIsTrigger(true);
      s.CreateObject("Model", &goal);
      if (finish) {
        s.CreateObject("Marker", &goal);
        s.CreateObject("Effect", &goal).SetActive(false);
        engine::GameObject& pose = s.CreateObject("Pose", &goal);
        pose.transform().SetPosition(GoalPosition(i) + kPose);
        pose.transform().SetEulerAngles({0, kPoseYaw, 0});
        goal.AddComponent<FinishPoint>().POS = pose.transform();
      } else {
        s.CreateObject("Effect", &goal).SetActive(false);
        goal.AddComponent<engine::Animator>().SetEnabled(false);
        auto& sound = goal.AddComponent<engine::AudioSource>();
        sound.SetPlayOnAwake(false);
        sound.SetClip(silence_);
        auto& checkpoint = goal.AddComponent<Checkpoint>();
        checkpoint.sound = sound;
      }
      goals_.push_back(&goal);
    }
    for (int i = 0; i < checkpoints; ++i) {
      goals_[static_cast<size_t>(i)]->GetComponent<Checkpoint>()->Next =
          *goals_[static_cast<size_t>(i) + 1];
    }
  }

  // The tutorial on the controller's tutorial holder: two control sets, five highlighted
  // buttons with their notifications (the first pair shown) and the dark overlay, whose
  // animator rests in "Clear" until told to fade.
  void AddTutorial(engine::Scene& s, engine::GameObject& holder) {
    tutorial_ = &holder.AddComponent<StartTutorial>();
    tutorial_->ControlButtons1 =
        s.CreateObject("NormalControls", &holder).AddComponent<vehicle::MobileControls>();
    tutorial_->ControlButtons2 =
        s.CreateObject("TutorialControls", &holder).AddComponent<vehicle::MobileControls>();
    for (int i = 0; i < 5; ++i) {
      engine::GameObject& button = s.CreateObject("Button" + std::to_string(i), &holder);
      engine::GameObject& note = s.CreateObject("Notification" + std::to_string(i), &holder);
      button.SetActive(i == 0);
      note.SetActive(i == 0);
      tutorial_->Button.push_back(button);
      tutorial_->Notification.push_back(note);
    }
    engine::GameObject& black = s.CreateObject("Black", &holder);
    tutorial_->Black = black.AddComponent<engine::Image>();
    auto overlay = std::make_shared<engine::AnimatorController>();
    for (const char* state : {"Clear", "Black In", "Black Out"})
      overlay->AddState({state, nullptr, 1.0f});
    auto& animator = black.AddComponent<engine::Animator>();
    animator.SetController(overlay);
    animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  }

  engine::Vec3 GoalPosition(int index) const {
    return origin_ + engine::Vec3{0, 0, kGoalSpacing * static_cast<float>(index + 1)};
  }
  // Puts the car (at rest) into goal `index` and lets the physics notice it.
  void DriveInto(int index) {
    engine::Rigidbody& body = *car().rb;
    body.SetVelocity({});
    car().transform().SetPosition(GoalPosition(index));
    Frames(2);
  }
  engine::GameObject& Goal(int index) { return *goals_[static_cast<size_t>(index)]; }
  engine::GameObject& FinishObject() { return *goals_.back(); }

  std::shared_ptr<engine::AudioClip> silence_;
  engine::Vec3 origin_;
  std::vector<engine::GameObject*> goals_;
  ArrowFace* arrow_ = nullptr;
  StartTutorial* tutorial_ = nullptr;
};

}  // namespace game::testing
