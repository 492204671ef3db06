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
  // How far the car may stand off the parking pose and still count as parked: across the bay
  // and along it (metres), and turned from it, nose in or backed in (degrees). Within these the
  // draw into the pose is a small nudge that stays inside the bay; a car further out of line
  // would be swept through whatever stands beside it.
  static constexpr float kLinedUpAcross = 0.6f;
  static constexpr float kLinedUpAlong = 1.5f;
  static constexpr float kLinedUpDegrees = 15.0f;

  engine::Ref<engine::Transform> POS;
  bool Onetouch = false;
  bool Level5 = false;

  static void Reflect(engine::TypeBuilder<ParkingPoint>& b);

  // Touching the spot counts once the car stands lined up in it: a car that comes in slanting
  // parks when the driver straightens it inside the zone.
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

  // Whether a car standing at `car` is near enough the parking pose to be drawn into it, and
  // whether it stands backed in.
  bool LinedUp(const engine::Transform& car, bool* backedIn = nullptr) const;

 private:
  void Arrive(engine::Collider& other);
  void PlayerReachedFinish(engine::Transform& player, bool backedIn);
  engine::Routine Wait();
};

}  // namespace game
