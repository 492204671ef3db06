#include "packages/traffic/TrafficCar.h"

namespace traffic {

void TrafficCar::Place(int lane, float distance, float speed, float temper) {
  lane_ = lane;
  distance_ = distance;
  speed_ = speed;
  temper_ = temper;
}

void TrafficCar::Advance(float distance, float speed) {
  distance_ = distance;
  speed_ = speed;
}

void TrafficCar::Reflect(engine::TypeBuilder<TrafficCar>& /*builder*/) {}

}  // namespace traffic
