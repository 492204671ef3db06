#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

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
  // The node holding the car's look, slid between physics steps so the car is drawn moving
  // smoothly; may be left empty.
  engine::Ref<engine::GameObject> model;

  // Which car of its traffic this is, in order of appearance.
  int id() const { return id_; }
  int lane() const { return lane_; }
  // Along the lane, of the car's middle.
  float distance() const { return distance_; }
  float speed() const { return speed_; }  // m/s
  float SpeedKmh() const { return speed_ * 3.6f; }
  // How far under or over its lane's limit this driver likes to go (0.85..1.05).
  float temper() const { return temper_; }

  // The stop sign's line (along the lane) the car has stood at and may drive on from; none
  // (infinity) once it has left it behind.
  float stoodAtSign() const { return stoodAtSign_; }
  void SetStoodAtSign(float distance) { stoodAtSign_ = distance; }

  void Place(int id, int lane, float distance, float speed, float temper);
  void Advance(float distance, float speed);

  // The pose the car had before its latest step, and drawing it at a share of the way from
  // there to where it is now.
  void RememberPose();
  void DrawBetweenSteps(float share);

  static void Reflect(engine::TypeBuilder<TrafficCar>& builder);

 private:
  int id_ = 0;
  int lane_ = 0;
  float distance_ = 0.0f;
  float speed_ = 0.0f;
  float temper_ = 1.0f;
  float stoodAtSign_ = std::numeric_limits<float>::infinity();
  engine::Vec3 fromPosition_;
  engine::Quat fromRotation_;
  bool remembered_ = false;
  // Where the look is drawn from, in the car's own frame, worked out once per step: the frames
  // between two steps only slide it home. A car standing still is left alone once its look has
  // come home.
  bool stepNew_ = false;
  bool still_ = false;
  bool drawnStill_ = false;
  engine::Vec3 lag_;
  engine::Quat lagTurn_;
};

}  // namespace traffic
