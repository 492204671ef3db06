/*
 * Holds one car's lane state and slides its look between physics steps. RememberPose has to run
 * before the car is moved, so that DrawBetweenSteps can measure the offset back to the old pose.
 */
#include "packages/traffic/TrafficCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace traffic {

void TrafficCar::Place(int id, int lane, float distance, float speed, float temper) {
  id_ = id;
  lane_ = lane;
  distance_ = distance;
  speed_ = speed;
  temper_ = temper;
}

void TrafficCar::Advance(float distance, float speed) {
  distance_ = distance;
  speed_ = speed;
}

void TrafficCar::RememberPose() {
  fromPosition_ = transform().position();
  fromRotation_ = transform().rotation();
  remembered_ = true;
  stepNew_ = true;
}

void TrafficCar::DrawBetweenSteps(float share) {
  if (!remembered_) return;
  engine::GameObject* look = model.TryGet();
  if (look == nullptr) return;
  if (stepNew_) {
    stepNew_ = false;
    const engine::Transform& car = transform();
    still_ = fromPosition_ == car.position() && fromRotation_ == car.rotation();
    // The old pose is taken into the car's present frame; at share 0.25 the look still sits three
    // quarters of the way back.
    const engine::Quat back = car.rotation().Inverse();
    lag_ = back * (fromPosition_ - car.position());
    lagTurn_ = back * fromRotation_;
  }
  // drawnStill_ trails still_ by one draw, so a halted car's look is placed once more before it is
  // skipped.
  if (still_ && drawnStill_) return;
  look->transform().SetLocalPosition(lag_ * (1.0f - share));
  look->transform().SetLocalRotation(
      engine::Quat::Slerp(lagTurn_, engine::Quat::Identity(), share));
  drawnStill_ = still_;
}

void TrafficCar::Reflect(engine::TypeBuilder<TrafficCar>& /*builder*/) {}

}  // namespace traffic
