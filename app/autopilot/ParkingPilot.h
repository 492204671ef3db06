#pragma once

#include <string>
#include <vector>

#include "app/autopilot/ParkingDriver.h"
#include "app/autopilot/ParkingPlanner.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine
namespace vehicle {
class CarController;
}

namespace app {

// Parks the player's car of a mission scene through the car's own input: it reads the spot and
// what stands round it from the scene, plans a manoeuvre there and drives it, planning again
// from where the car stands at every change of direction and whenever it is held up. While
// the driving controls are hidden (a crane holds the car) it keeps its hands off.
class ParkingPilot {
 public:
  // Where the car should end: its origin at (x of `pose`, z of `spot`), facing as `pose` does,
  // which is where a parking spot draws a car that reaches it.
  ParkingPilot(engine::Scene& scene, engine::Transform& spot, engine::Transform& pose);

  // The driving controls the player would use; while they are hidden the car is left alone.
  void SetControls(engine::GameObject* controls);

  // Reads the scene and sets the car's input for the coming physics steps.
  void Step(float gameSeconds);
  // Lets go of the car.
  void Release();

  // The manoeuvre is driven to its end and the car stands on the spot's pose, or as near it as
  // a few corrections brought it.
  bool Parked() const { return parked_; }
  // No way to the spot could be found; `doing` says why.
  bool GaveUp() const { return gaveUp_; }
  const std::string& doing() const { return doing_; }
  int Plans() const { return plans_; }
  const ParkingPlanner::Plan& plan() const { return plan_; }
  engine::Vec3 CarPosition() const;

  // What the car must keep clear of: the solid boxes of other cars and obstacles, fatal zones,
  // and any other solid box standing at the height of the car's body.
  static std::vector<GroundBox> Obstacles(const engine::Scene& scene,
                                          const vehicle::CarController& car);
  // The car's outline from its collider and wheels.
  static CarFootprint FootprintOf(const vehicle::CarController& car);
  // The pose of the car's rear axle now.
  static GroundPose RearAxleOf(const vehicle::CarController& car);
  // The rear-axle pose of a car whose origin stands at `origin` facing `forward`.
  static GroundPose RearAxleAt(const vehicle::CarController& car, engine::Vec3 origin,
                               engine::Vec3 forward);

 private:
  vehicle::CarController* Car() const;
  bool Replan(vehicle::CarController& car);
  // Where the car should end, as a rear-axle pose.
  GroundPose Goal(const vehicle::CarController& car) const;

  engine::Scene& scene_;
  engine::Ref<engine::Transform> spot_;
  engine::Ref<engine::Transform> pose_;
  engine::Ref<engine::GameObject> controls_;
  ParkingPlanner::Plan plan_;
  ParkingDriver driver_;
  bool planned_ = false;
  bool parked_ = false;
  int corrections_ = 0;
  bool gaveUp_ = false;
  int plans_ = 0;
  std::string doing_ = "starting";
};

}  // namespace app
