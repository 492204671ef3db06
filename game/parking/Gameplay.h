#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/school/RunController.h"

namespace game {

// Turns a mission scene (Parking or One-Touch) into one mission run: activates the chosen
// mission, wakes the chosen car at its start, and owns pause, resume, restart, next, home and
// the failure sequence like the Driving School's controller, with the crash feedback the
// mission car shows. The spot decides which list a completed mission unlocks.
class Gameplay : public RunController {
 public:
  static engine::Ref<Gameplay> Instance;

  ObjectList Missions = ObjectList("Missions");
  ObjectList StartPositions = ObjectList("StartPositions");
  ObjectList Players = ObjectList("Players");
  ObjectList Emojis = ObjectList("Emojis");
  engine::Ref<engine::GameObject> BloodScreen;
  engine::Ref<engine::AudioSource> warning;
  engine::Ref<engine::AudioSource> alarm;

  static void Reflect(engine::TypeBuilder<Gameplay>& b);

  void Awake() override;
  void Start() override;

  void Pause();
  void Resume();
  void Next();
  void Up();

  engine::Rigidbody& CarBody() override;
  std::string CompletionKey() const override;
  FailCause failCause() const override;
  // The spot reached names the list it belongs to ("Missions" or "OneTouch").
  void SetCompletionFamily(const char* family) { completionFamily_ = family; }

 private:
  const char* completionFamily_ = nullptr;
};

}  // namespace game
