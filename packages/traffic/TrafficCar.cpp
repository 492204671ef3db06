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
}

void TrafficCar::DrawBetweenSteps(float share) {
  engine::GameObject* look = model.TryGet();
  if (look == nullptr || !remembered_) return;
  const engine::Transform& car = transform();
  const engine::Quat back = car.rotation().Inverse();
  const engine::Vec3 drawnAt = engine::Vec3::Lerp(fromPosition_, car.position(), share);
  const engine::Quat drawnTurn = engine::Quat::Slerp(fromRotation_, car.rotation(), share);
  look->transform().SetLocalPosition(back * (drawnAt - car.position()));
  look->transform().SetLocalRotation(back * drawnTurn);
}

void TrafficCar::Reflect(engine::TypeBuilder<TrafficCar>& /*builder*/) {}

}  // namespace traffic
