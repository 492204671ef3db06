#pragma once

#include <cstdint>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "packages/traffic/JunctionSignal.h"

namespace game {

// A traffic light whose zone covers the approach to its stop line. Its cycle runs only while the
// player's car is in the zone, so on a first visit every driver meets it on red and must wait
// through red and red-and-yellow. Leaving the zone on green follows the rule; leaving on any
// other aspect breaks it. While the car waits, an on-screen copy of the light shows the aspect
// and the lenses of the 3D light glow. While it cycles, the town's cars at its junction obey it
// too: those in its street stop on red and amber, the crossing street gets the other phase.
class TrafficLight : public engine::Behaviour, public traffic::JunctionGovernor {
 public:
  enum class TrafficLightState : int32_t { Red = 0, RedYellow = 1, Green = 2, Yellow = 3 };

  float redTime = 10.0f;
  // Both red-and-yellow and yellow last this long.
  float yellowTime = 2.0f;
  float greenTime = 15.0f;
  engine::Ref<engine::GameObject> redHaloObject;
  engine::Ref<engine::GameObject> yellowHaloObject;
  engine::Ref<engine::GameObject> greenHaloObject;
  engine::Ref<engine::GameObject> UiLight;
  engine::Ref<engine::GameObject> UiRed;
  engine::Ref<engine::GameObject> UiYellow;
  engine::Ref<engine::GameObject> UiGreen;
  engine::Ref<engine::GameObject> RuleFollowed;
  engine::Ref<engine::GameObject> RuleBroken;
  // Shown instead of `RuleBroken` when the car leaves on amber alone, so the verdict says what
  // the driver did; the scene may leave it empty.
  engine::Ref<engine::GameObject> RuleBrokenOnAmber;
  // Lens materials: a lens glows while its material has "_EMISSION", and since the keyword is
  // switched on the material itself, every renderer that shares it glows along.
  engine::Ref<engine::Material> red;
  engine::Ref<engine::Material> yellow;
  engine::Ref<engine::Material> green;

  static void Reflect(engine::TypeBuilder<TrafficLight>& b);

  // What the light shows and how long that lasts yet, for drivers that read the light.
  TrafficLightState state() const { return currentState; }
  float timeLeft() const { return timer; }

  // The junction's cars follow this light while the player's car waits in its zone.
  bool InCharge() const override { return IN; }
  bool IsRedAlong() const override { return currentState != TrafficLightState::Green; }
  bool IsRedAcross() const override { return currentState != TrafficLightState::Red; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Trafficlight();
  void SwitchState();
  void SetLights();
  // Shows the on-screen lamps and lights the lenses of the current aspect.
  void ShowAspect();
  void DarkenLenses();
  engine::Routine OFF();
  // Hands the junction ahead of the zone to this light, in the scene's town if it has one.
  void GovernJunctionAhead();
  float TimeOf(TrafficLightState state) const;

  bool IN = false;
  float timer = 0.0f;
  TrafficLightState currentState = TrafficLightState::Red;
};

}  // namespace game
