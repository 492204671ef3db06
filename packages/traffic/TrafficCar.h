#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace traffic {

// One AI car of the town traffic: where it is on its lane loop and how fast it goes. The
// traffic manager moves it; the car itself is a kinematic body on the "Traffic" layer.
class TrafficCar : public engine::Component {
 public:
  // Lit while the car slows hard or stands.
  engine::Ref<engine::GameObject> brakeLights;

  int lane() const { return lane_; }
  // Along the lane, of the car's middle.
  float distance() const { return distance_; }
  float speed() const { return speed_; }  // m/s
  float SpeedKmh() const { return speed_ * 3.6f; }
  // How far under or over its lane's limit this driver likes to go (0.85..1.05).
  float temper() const { return temper_; }

  void Place(int lane, float distance, float speed, float temper);
  void Advance(float distance, float speed);

  static void Reflect(engine::TypeBuilder<TrafficCar>& builder);

 private:
  int lane_ = 0;
  float distance_ = 0.0f;
  float speed_ = 0.0f;
  float temper_ = 1.0f;
};

}  // namespace traffic
