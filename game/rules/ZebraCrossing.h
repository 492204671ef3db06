#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/List.h"
#include "game/rules/TeachingPrompt.h"
#include "packages/traffic/TrafficSignal.h"

namespace traffic {
class TrafficManager;
}

namespace game {

// A zebra crossing whose zone lies on the approach: when the car enters, the crossing's
// pedestrians set off. The first to reach the far side rewards the driver for letting them
// cross; a car that leaves the zone while one is still on its way is fined. Crossings marked
// `tutor` show the teaching prompt with a deep slow motion (0.1). Four seconds after a verdict
// the crossing clears its verdicts and pedestrians and removes itself. While its people are on
// the road, the town's cars wait before the stripes too.
class ZebraCrossing : public TeachingPrompt, public traffic::TrafficSignal {
 public:
  static constexpr double kVerdictSeconds = 4.0;

  engine::Ref<engine::GameObject> reward;
  engine::Ref<engine::GameObject> fine;
  engine::Ref<engine::GameObject> tutorial;
  // Each carries an animator with the bool "Walk" and a Crossing.
  engine::List<engine::Ref<engine::GameObject>> Characters =
      engine::List<engine::Ref<engine::GameObject>>("Characters");
  // A pedestrian is still on the way across; the scene sets it where people cross.
  bool character = false;
  bool tutor = false;

  ZebraCrossing()
      : TeachingPrompt(Pace{.slowScale = 0.1f, .realTime = false, .autoDismiss = false}) {}

  static void Reflect(engine::TypeBuilder<ZebraCrossing>& b);

  // Someone has set off and is not yet across: the town's cars and a careful driver wait.
  bool IsRed() const override;

  // A pedestrian who does not know this crossing can never report being across.
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  // A pedestrian has reached the far side.
  void CharacterPassed();
  // A town car is on the stripes or too close to stop before them: whoever is still on the
  // pavement waits for it.
  bool TownCarsPassing() const;

  engine::GameObject& Prompt() override { return *tutorial; }

 private:
  void off();

  engine::Ref<traffic::TrafficManager> traffic_;
};

}  // namespace game
