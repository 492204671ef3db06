#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/DriverMath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/rules/TrafficLight.h"
#include "game/school/ArrowFace.h"
#include "packages/town/TownGrid.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/SteeringLimiter.h"

namespace app {

using engine::Vec3;

namespace {

// Metres the route runs on beyond a goal, so the car drives through the goal's zone rather
// than stopping at its edge.
constexpr float kRunOn = 12.0f;
// A car this far to either side of the car's nose is in its way, metres.
constexpr float kLaneHalfWidth = 2.2f;
// Room kept to the car ahead when stopped behind it, metres from centre to centre.
constexpr float kFollowGap = 8.0f;
constexpr float kStuckSeconds = 4.0f;
constexpr float kReverseSeconds = 1.5f;

}  // namespace

Autopilot::Autopilot(engine::Scene& scene)
    : scene_(scene), town_(scene.FindComponent<town::TownGrid>()) {}

vehicle::CarController* Autopilot::Car() const {
  return vehicle::CarController::ActivePlayer(scene_);
}

bool Autopilot::HasCar() const {
  return Car() != nullptr;
}

Vec3 Autopilot::CarPosition() const {
  auto* car = Car();
  return car ? car->transform().position() : Vec3::Zero();
}

engine::Transform* Autopilot::Goal() const {
  game::ArrowFace* arrow = game::ArrowFace::Instance.TryGet();
  if (!arrow || !arrow->gameObject().activeInHierarchy()) return nullptr;
  return arrow->cam.TryGet();
}

float Autopilot::Wheelbase(vehicle::CarController& car) const {
  auto* front = car.WheelObject(0);
  auto* rear = car.WheelObject(2);
  if (!front || !rear) return 2.5f;
  return std::max(1.5f,
                  Vec3::Distance(front->transform().position(), rear->transform().position()));
}

void Autopilot::PlanTo(engine::Transform& goal) {
  plannedGoal_ = engine::Ref<engine::Transform>(goal);
  const Vec3 from = CarPosition();
  const Vec3 to = goal.position();
  std::vector<Vec3> points;
  if (town_ && town_->layout()) points = town_->Route(from, to);
  if (points.empty()) points.push_back(from);
  // The goal sits on its lane; run on past it the way the route arrives.
  points.push_back(to);
  Vec3 arrival = PathTracker::OnGround(to - points[points.size() - 2]);
  if (arrival.Magnitude() < 0.5f) arrival = PathTracker::OnGround(goal.Forward());
  points.push_back(to + arrival.Normalized() * kRunOn);
  path_ = PathTracker(std::move(points));
}

void Autopilot::Release() {
  if (auto* car = Car()) car->ClearExternalInput();
}

float Autopilot::LimitForLights(Vec3 position, Vec3 forward, float limit) {
  for (game::TrafficLight* light : scene_.FindComponents<game::TrafficLight>()) {
    // The zone's forward is the way its traffic approaches; its centre is where to wait.
    const engine::Transform& zone = light->transform();
    if (Vec3::Dot(PathTracker::OnGround(zone.Forward()).Normalized(), forward) < 0.7f) continue;
    const Vec3 offset = PathTracker::OnGround(zone.position() - position);
    const float ahead = Vec3::Dot(offset, forward);
    const Vec3 right{forward.z, 0.0f, -forward.x};
    if (std::abs(Vec3::Dot(offset, right)) > kLaneHalfWidth + 0.5f) continue;
    if (ahead < -1.0f || ahead > 45.0f) continue;
    using State = game::TrafficLight::TrafficLightState;
    const bool go = light->state() == State::Green && light->timeLeft() > 3.0f;
    if (go) continue;
    const float allowed = DriverMath::StoppingSpeed(ahead);
    if (allowed < limit) {
      limit = allowed;
      doing_ = "waiting for green at " + light->gameObject().Path();
    }
  }
  return limit;
}

float Autopilot::LimitForTraffic(Vec3 position, Vec3 forward, float limit) {
  const Vec3 right{forward.z, 0.0f, -forward.x};
  for (traffic::TrafficCar* other : scene_.FindComponents<traffic::TrafficCar>()) {
    const Vec3 offset = PathTracker::OnGround(other->transform().position() - position);
    const float ahead = Vec3::Dot(offset, forward);
    if (ahead <= 0.0f || ahead > 35.0f) continue;
    if (std::abs(Vec3::Dot(offset, right)) > kLaneHalfWidth) continue;
    const float allowed = DriverMath::StoppingSpeed(ahead - kFollowGap);
    if (allowed < limit) {
      limit = allowed;
      doing_ = "keeping back from " + other->gameObject().Path();
    }
  }
  return limit;
}

void Autopilot::Step(float gameSeconds) {
  vehicle::CarController* car = Car();
  if (!car) {
    doing_ = "looking for the car";
    return;
  }
  engine::Transform* goal = Goal();
  if (!goal) {
    doing_ = "stopped: no goal";
    bool hold = true;
    car->SetExternalInput(DriverMath::Pedals(car->ForwardSpeed(), 0.0f, hold));
    return;
  }
  if (plannedGoal_.TryGet() != goal) PlanTo(*goal);

  const Vec3 position = car->transform().position();
  const Vec3 forward = PathTracker::OnGround(car->transform().Forward()).Normalized();
  const float speed = car->ForwardSpeed();
  path_.Advance(position);
  doing_ = "driving to " + goal->gameObject().Path();

  const float lookAhead = std::clamp(3.0f + 0.6f * std::abs(speed), 4.5f, 10.0f);
  const vehicle::SteeringLimiter limiter;
  const float maxAngle = limiter.MaxAngleAt(std::abs(speed) * 3.6f);
  const float steer = DriverMath::PursuitSteer(position, forward, path_.PointAhead(lookAhead),
                                               Wheelbase(*car), maxAngle);

  const auto turn = path_.SharpestTurnWithin(30.0f);
  float target = DriverMath::CornerSpeed(turn.degrees, turn.distance, kCruiseSpeed);
  target = LimitForLights(position, forward, target);
  target = LimitForTraffic(position, forward, target);

  vehicle::DriverInput input;
  if (reverseSeconds_ > 0.0f) {
    // Backing out of a jam: the brake pressed afresh at a standstill reverses.
    reverseSeconds_ -= gameSeconds;
    input.brake = 1.0f;
    input.steer = reverseSteer_;
    braking_ = true;
    doing_ = "backing out";
    if (reverseSeconds_ <= 0.0f) braking_ = false;
    car->SetExternalInput(input);
    return;
  }
  stuckSeconds_ = (target > 1.0f && std::abs(speed) < 0.3f) ? stuckSeconds_ + gameSeconds : 0.0f;
  if (stuckSeconds_ > kStuckSeconds) {
    stuckSeconds_ = 0.0f;
    reverseSeconds_ = kReverseSeconds;
    reverseSteer_ = -steer;
    braking_ = false;  // let go first: the press that follows is a fresh one
    car->SetExternalInput(vehicle::DriverInput{});
    return;
  }
  input = DriverMath::Pedals(speed, target, braking_);
  input.steer = steer;
  car->SetExternalInput(input);
}

}  // namespace app
