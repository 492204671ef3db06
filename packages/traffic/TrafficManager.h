#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "packages/traffic/CarFollowing.h"
#include "packages/traffic/RoadGraph.h"

namespace engine {
class GameObject;
}

namespace traffic {

class TrafficCar;

// The town's traffic. While its object is active and it is enabled, `amount` AI cars drive the
// lane loops of its road graph: they keep their distance to whatever is ahead of them (the car
// in front on the lane, any other body in their path such as the player's car or someone on
// foot) and wait at red stop lines. New cars appear only out of the camera's sight and where
// nothing else stands; the traffic stops and its cars go when the component is disabled.
//
// The road graph comes from code (SetRoadGraph) or, failing that, from the scene's TrafficLane
// objects when the traffic starts. The cars are kinematic bodies moved along the lanes by code,
// cheap enough for a busy town.
class TrafficManager : public engine::Behaviour {
 public:
  static constexpr float kRideHeight = 0.27f;   // car origin above the lane
  static constexpr float kRetrySeconds = 1.0f;  // between attempts to place missing cars

  // Set in the scene.
  int amount = 12;
  // A car that has rolled this far over a line that turned red, and can still stop, waits there.
  static constexpr float kOvershoot = 1.5f;

  // Least room between a new car and any other car, in metres.
  float spawnGap = 10.0f;
  // The layer the cars are put on, by name, so the game can tell them apart; "" keeps Default.
  std::string carLayer;

  void SetRoadGraph(std::shared_ptr<RoadGraph> graph) { graph_ = std::move(graph); }
  const std::shared_ptr<RoadGraph>& roadGraph() const { return graph_; }
  void SetAmount(int count);

  size_t CarCount() const { return cars_.size(); }
  // Whether one of the cars will drive over the stretch that a stop line held by `signal` keeps
  // clear (see StopPoint::keepClear) even though it shows red: one already on it, or too close
  // to stop before it. Those on foot wait for these to pass.
  bool Passing(const TrafficSignal& signal) const;
  std::vector<TrafficCar*> Cars() const;
  const CarFollowing& following() const { return following_; }

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  static void Reflect(engine::TypeBuilder<TrafficManager>& builder);

 private:
  struct Spot {
    int lane;
    float distance;
  };

  std::shared_ptr<RoadGraph> GraphFromScene() const;
  void FillUp();
  bool TryPlace(Spot spot) const;
  bool InCameraView(engine::Vec3 point) const;
  void Spawn(Spot spot);
  void RemoveAll();
  // Something with a body that is not one of this traffic's cars (the player's car, someone on
  // foot), as the box round it.
  struct Obstacle {
    engine::Vec3 centre;
    engine::Vec3 half;
    engine::Vec3 velocity;
  };
  void FindObstacles();
  // Whether a car at `speed` whose front is `toLine` metres short of a red line (over it when
  // negative) stops for it: how the cars decide and how those on foot judge them alike.
  bool HoldsAtRed(float speed, float toLine) const;
  void Drive(float seconds);
  // The gap from a car's front to the nearest obstacle in its way along its lane, or
  // Lane::kNone; `obstacleSpeed` gets that one's speed along the lane.
  float ObstacleGap(const TrafficCar& car, const Lane& lane, float& obstacleSpeed) const;
  void Pose(TrafficCar& car) const;

  std::shared_ptr<RoadGraph> graph_;
  std::vector<engine::Ref<TrafficCar>> cars_;
  // This step's cars, those of each lane in driving order, what each of them will do, and the
  // obstacles with the scratch list that finds them: kept from step to step for their room.
  struct Plan {
    TrafficCar* car;
    float distance;
    float speed;
    float acceleration;
  };
  std::vector<TrafficCar*> live_;
  std::vector<std::vector<TrafficCar*>> byLane_;
  std::vector<Plan> plans_;
  std::vector<Obstacle> obstacles_;
  std::vector<const engine::GameObject*> own_;
  CarFollowing following_;
  engine::Random random_{20240607};
  float retryIn_ = 0.0f;
  int made_ = 0;
  int carLayer_ = engine::Layers::kDefault;
  bool running_ = false;
};

}  // namespace traffic
