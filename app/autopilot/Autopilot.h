#pragma once

#include <string>

#include "app/autopilot/PathTracker.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"

namespace engine {
class Scene;
}
namespace vehicle {
class CarController;
}
namespace town {
class TownGrid;
}

namespace app {

// Drives the player's car of a Driving School scene as a careful learner would, through the
// car's own input: along the town's right-hand lanes to the goal the guide arrow points at,
// slowing for corners, stopping in a traffic light's zone until it shows green, keeping its
// distance from the car ahead, and backing out when it is stuck.
class Autopilot {
 public:
  // Cruising speed on a clear street, m/s (under the town's 40 km/h limit).
  static constexpr float kCruiseSpeed = 9.0f;

  explicit Autopilot(engine::Scene& scene);

  // Reads the scene and sets the car's input for the coming physics steps. `gameSeconds` is
  // the scaled time of the frame just run.
  void Step(float gameSeconds);
  // Lets go of the car: the player's own controls drive it again.
  void Release();

  // What the driver is doing, for reports: "driving to Checkpoint 3", "waiting for green at …".
  const std::string& doing() const { return doing_; }
  engine::Vec3 CarPosition() const;
  bool HasCar() const;

 private:
  vehicle::CarController* Car() const;
  // The live goal: where the guide arrow points.
  engine::Transform* Goal() const;
  void PlanTo(engine::Transform& goal);
  // The speed the surroundings allow: a light not yet green ahead, a car ahead.
  float LimitForLights(engine::Vec3 position, engine::Vec3 forward, float limit);
  float LimitForTraffic(engine::Vec3 position, engine::Vec3 forward, float limit);
  float Wheelbase(vehicle::CarController& car) const;

  engine::Scene& scene_;
  town::TownGrid* town_ = nullptr;
  engine::Ref<engine::Transform> plannedGoal_;
  PathTracker path_;
  bool braking_ = false;
  float stuckSeconds_ = 0.0f;
  float reverseSeconds_ = 0.0f;
  float reverseSteer_ = 0.0f;
  std::string doing_ = "starting";
};

}  // namespace app
