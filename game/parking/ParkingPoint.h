#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace game {

// A mission's parking spot. The car arriving is taken out of the driver's hands and drawn into
// `POS`, the fanfare plays, and 14 s later, after an ad break, the complete panel books the
// mission and unlocks the next of its own list. A `Level5` spot ends the story instead: the
// car stops where it is, drawn into no pose, and the camera stops following it. Child 1 is a marker
// hidden on arrival; child 2 an effect shown a second later.
class ParkingPoint : public engine::Behaviour {
 public:
  static constexpr double kEffectAfter = 1.0;
  static constexpr double kNoticeAfter = 11.0;
  static constexpr double kPanelAfter = 14.0;
  static constexpr float kParkedDrag = 5.0f;

  engine::Ref<engine::Transform> POS;
  bool Onetouch = false;
  bool Level5 = false;

  static void Reflect(engine::TypeBuilder<ParkingPoint>& b);

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void PlayerReachedFinish(engine::Transform& player);
  engine::Routine Wait();
};

}  // namespace game
