#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

// The end of a level's route. When the car arrives it is taken out of the driver's hands and
// drawn into its final pose, the camera swings behind it, the fanfare plays, and after an ad
// break the complete panel shows, which books the run and records the level as completed. Child 1
// is a marker hidden on arrival; child 2 an effect shown a second later.
class FinishPoint : public engine::Behaviour {
 public:
  // From arrival: the effect, the ad-break notice, then the panel.
  static constexpr double kEffectAfter = 1.0;
  static constexpr double kNoticeAfter = 7.0;
  static constexpr double kPanelAfter = 10.0;

  // The final pose: the car is drawn to its x and turned to its rotation.
  engine::Ref<engine::Transform> POS;

  static void Reflect(engine::TypeBuilder<FinishPoint>& b);

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void PlayerReachedFinish(engine::Transform& player);
  engine::Routine Wait();
};

}  // namespace game
