#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/List.h"
#include "engine/scene/Prefab.h"
#include "packages/traffic/TrafficManager.h"

namespace game {

// Turns the Driving School scene into one level run: activates the chosen level, creates the
// chosen car at its start, and owns pause, resume, restart, next, home, the seat belt, the
// indicator and drag buttons, and the failure sequence. The rule checks book coins into its
// `reward` and `fine` counters.
class GameManager : public engine::Behaviour {
 public:
  using ObjectList = engine::List<engine::Ref<engine::GameObject>>;
  using PrefabList = engine::List<engine::Ref<engine::Prefab>>;

  static engine::Ref<GameManager> Instance;

  bool Testing = false;
  int TestLevel = 0;
  ObjectList Levels = ObjectList("Levels");
  ObjectList StartPositions = ObjectList("StartPositions");
  ObjectList Points = ObjectList("Points");
  PrefabList Players = PrefabList("Players");
  engine::Ref<engine::GameObject> CompletePanel;
  engine::Ref<engine::GameObject> PausePanel;
  engine::Ref<engine::GameObject> FailPanel;
  engine::Ref<engine::GameObject> Controls;
  engine::Ref<engine::GameObject> EngineStart;
  engine::Ref<engine::GameObject> DriveCamera;
  engine::Ref<engine::GameObject> CommercialBreak;
  engine::Ref<engine::GameObject> Dashboard;
  engine::Ref<engine::GameObject> SeatbeltReward;
  engine::Ref<engine::GameObject> SeatbeltFine;
  engine::Ref<engine::GameObject> LeftButton;
  engine::Ref<engine::GameObject> RightButton;
  engine::Ref<traffic::TrafficManager> Traffic;
  engine::Ref<engine::GameObject> Tutorial;
  engine::Ref<engine::AudioSource> Music;
  engine::Ref<engine::AudioSource> Drums;
  engine::List<int> LevelReward = engine::List<int>("LevelReward");
  int fine = 0;
  int reward = 0;

  static void Reflect(engine::TypeBuilder<GameManager>& b);

  void Awake() override;
  void Start() override;

  void Pause();
  void Resume();
  void Restart();
  void Next();
  void Home();
  void Seatbelt();
  void ControlsON();
  void Up();
  void Down();
  void Left();
  void Right();
  void Fail();

  // The run ends once, by failing or by reaching the finish: the first caller gets true and
  // ends it, every later one false. Nothing of the other ending happens after that.
  bool EndRun();
  bool runEnded() const { return runEnded_; }
  // Hides the driving controls, then gives the car `drag`. In that order: a pedal held while it
  // is hidden lets go, and its release sets a driving drag of its own.
  void TakeControls(float drag);

 private:
  void HomeWait();
  void SeatBeltWait();
  void FailAd();
  void Failed();
  engine::Routine ControlWait();
  // Turns one indicator's marker on (switching the other off) or off again.
  void ToggleIndicator(engine::GameObject& pressed, engine::GameObject& other);

  bool runEnded_ = false;
};

}  // namespace game
