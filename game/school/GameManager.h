#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/List.h"
#include "engine/scene/Prefab.h"
#include "game/school/RunController.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/vehicle/TurnSignal.h"

namespace game {

// Turns the Driving School scene into one level run: activates the chosen level, creates the
// chosen car at its start, and owns pause, resume, restart, next, home, the seat belt, the
// indicator and drag buttons, and the failure sequence. The rule checks book coins into its
// `reward` and `fine` counters.
class GameManager : public RunController {
 public:
  using PrefabList = engine::List<engine::Ref<engine::Prefab>>;

  static engine::Ref<GameManager> Instance;

  ObjectList Levels = ObjectList("Levels");
  ObjectList StartPositions = ObjectList("StartPositions");
  ObjectList Points = ObjectList("Points");
  PrefabList Players = PrefabList("Players");
  engine::Ref<engine::GameObject> SeatbeltReward;
  engine::Ref<engine::GameObject> SeatbeltFine;
  engine::Ref<engine::GameObject> LeftButton;
  engine::Ref<engine::GameObject> RightButton;
  engine::Ref<traffic::TrafficManager> Traffic;
  engine::Ref<engine::GameObject> Tutorial;
  int reward = 0;

  static void Reflect(engine::TypeBuilder<GameManager>& b);

  void Awake() override;
  void Start() override;

  // Adds `coins` to `reward` for `by`.
  void BookReward(int coins, const engine::GameObject& by) { Book(reward, coins, by); }

  void Pause();
  void Resume();
  void Next();
  void Seatbelt();
  void ControlsON();
  void Up();
  void Left();
  void Right();
  // The car's signal for `side` went off by itself after a turn: its button's highlight goes
  // too, so the highlight keeps saying what the car's lamps do.
  void IndicatorCancelled(vehicle::Side side);

  engine::Rigidbody& CarBody() override;
  int Earned() const override { return reward; }
  std::string CompletionKey() const override;
  FailCause failCause() const override;

 private:
  void SeatBeltWait();
  engine::Routine ControlWait();
  // Turns one indicator's marker on (switching the other off) or off again.
  void ToggleIndicator(engine::GameObject& pressed, engine::GameObject& other);
};

}  // namespace game
