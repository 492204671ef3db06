#pragma once

#include <optional>
#include <set>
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
// slowing for corners, stopping in a traffic light's zone until it shows green, standing at
// each stop sign and giving way before driving on, waiting at a zebra crossing until its
// people are across, keeping its distance from the car ahead, and backing out when it is
// stuck. The indicator a checked turn ahead asks for is left to the caller to switch on, with
// the on-screen button a player would tap.
class Autopilot {
 public:
  enum class Indicator { None, Left, Right };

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
  // The indicator the turn ahead wants on, as of the last step.
  Indicator wantedIndicator() const { return wantedIndicator_; }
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
  float LimitForStopSigns(engine::Vec3 position, engine::Vec3 forward, float limit);
  float LimitForCrossings(engine::Vec3 position, engine::Vec3 forward, float limit);
  void LookForCheckedTurns(engine::Vec3 position, engine::Vec3 forward);
  // Gives way at a junction ahead that neither a light nor a stop sign of the level governs.
  float LimitForJunctions(engine::Vec3 position, engine::Vec3 forward, float limit);
  // Another car driving into the junction at `centre` across the way the car is heading.
  bool CrossTrafficAt(engine::Vec3 centre, engine::Vec3 forward) const;
  // How far ahead a zone facing the car's way lies in its lane, if it lies ahead at all
  // (from a metre behind the car to `reach`).
  static std::optional<float> AheadInLane(const engine::Transform& zone, engine::Vec3 position,
                                          engine::Vec3 forward, float reach);
  // The same for a point of a zone that traffic heading `approach` meets.
  static std::optional<float> AheadInLane(engine::Vec3 point, engine::Vec3 approach,
                                          engine::Vec3 position, engine::Vec3 forward, float reach);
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
  Indicator wantedIndicator_ = Indicator::None;
  // Stop signs whose zone the car has entered; only compared, never followed.
  std::set<const void*> enteredStops_;
};

}  // namespace app
