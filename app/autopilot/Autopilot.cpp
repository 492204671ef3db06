#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/DriverMath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/rules/IndicatorChecker.h"
#include "game/rules/StopSign.h"
#include "game/rules/TrafficLight.h"
#include "game/rules/ZebraCrossing.h"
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
// Where the car's middle comes to rest before a stop line, metres: its nose short of the line.
constexpr float kShortOfLine = 3.5f;
// Metres from a stop line to the middle of its junction (a plain junction's line).
constexpr float kLineToCentre = 6.0f;
// How far ahead the driver looks for a junction to give way at, metres.
constexpr float kJunctionLook = 22.0f;
// How far before a checked turn the indicator goes on, metres before the zone's end.
constexpr float kSignalAhead = 45.0f;
// Whether a zone's own trigger still judges.
bool Judging(const engine::Component& check) {
  const auto* zone = check.gameObject().GetComponent<engine::BoxCollider>();
  return zone != nullptr && zone->enabled();
}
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

std::optional<float> Autopilot::AheadInLane(Vec3 point, Vec3 approach, Vec3 position, Vec3 forward,
                                            float reach) {
  if (Vec3::Dot(PathTracker::OnGround(approach).Normalized(), forward) < 0.7f) {
    return std::nullopt;
  }
  const Vec3 offset = PathTracker::OnGround(point - position);
  const float ahead = Vec3::Dot(offset, forward);
  const Vec3 right{forward.z, 0.0f, -forward.x};
  if (std::abs(Vec3::Dot(offset, right)) > kLaneHalfWidth + 0.5f) return std::nullopt;
  if (ahead < -1.0f || ahead > reach) return std::nullopt;
  return ahead;
}

std::optional<float> Autopilot::AheadInLane(const engine::Transform& zone, Vec3 position,
                                            Vec3 forward, float reach) {
  // The zone's forward is the way its traffic approaches.
  return AheadInLane(zone.position(), zone.Forward(), position, forward, reach);
}

float Autopilot::LimitForLights(Vec3 position, Vec3 forward, float limit) {
  for (game::TrafficLight* light : scene_.FindComponents<game::TrafficLight>()) {
    // The zone's centre is where to wait.
    const std::optional<float> ahead = AheadInLane(light->transform(), position, forward, 45.0f);
    if (!ahead) continue;
    using State = game::TrafficLight::TrafficLightState;
    const bool go = light->state() == State::Green && light->timeLeft() > 3.0f;
    if (go) continue;
    const float allowed = DriverMath::StoppingSpeed(*ahead);
    if (allowed < limit) {
      limit = allowed;
      doing_ = "waiting for green at " + light->gameObject().Path();
    }
  }
  return limit;
}

bool Autopilot::CrossTrafficAt(Vec3 centre, Vec3 forward) const {
  for (const traffic::TrafficCar* other : scene_.FindComponents<traffic::TrafficCar>()) {
    const Vec3 heading = PathTracker::OnGround(other->transform().Forward()).Normalized();
    if (std::abs(Vec3::Dot(heading, forward)) > 0.6f) continue;  // along the car's own street
    const Vec3 toCentre = PathTracker::OnGround(centre - other->transform().position());
    if (toCentre.Magnitude() > 16.0f) continue;
    // Moving into the junction or standing in it; one waiting at its own line leaves it clear.
    const bool coming = other->speed() > 1.0f && Vec3::Dot(toCentre, heading) > -3.0f;
    if (coming || toCentre.Magnitude() < 6.0f) return true;
  }
  return false;
}

float Autopilot::LimitForStopSigns(Vec3 position, Vec3 forward, float limit) {
  for (game::StopSign* sign : scene_.FindComponents<game::StopSign>()) {
    if (!Judging(*sign)) continue;  // passed and done with
    const engine::Transform& line = sign->transform();
    const std::optional<float> ahead = AheadInLane(line, position, forward, 60.0f);
    if (!ahead) continue;
    if (sign->PlayerIn) enteredStops_.insert(sign);
    const bool stood =
        (enteredStops_.count(sign) != 0 && !sign->PlayerIn) || sign->SignFollowed->activeSelf();
    const Vec3 centre = line.position() + PathTracker::OnGround(line.Forward()) * kLineToCentre;
    // Stand first; then give way to whoever is crossing the junction.
    if (stood && !CrossTrafficAt(centre, forward)) continue;
    const float allowed = DriverMath::StoppingSpeed(*ahead - kShortOfLine);
    if (allowed < limit) {
      limit = allowed;
      doing_ = (stood ? "giving way at " : "stopping at ") + sign->gameObject().Path();
    }
  }
  return limit;
}

float Autopilot::LimitForCrossings(Vec3 position, Vec3 forward, float limit) {
  for (game::ZebraCrossing* zebra : scene_.FindComponents<game::ZebraCrossing>()) {
    // Into the zone, so its people set off, and the nose short of its far end.
    const engine::Transform& zone = zebra->transform();
    const auto* box = zebra->gameObject().GetComponent<engine::BoxCollider>();
    const float halfDepth = box ? box->size().z * 0.5f : 6.0f;
    const Vec3 farEnd = zone.position() + PathTracker::OnGround(zone.Forward()) * halfDepth;
    const std::optional<float> ahead =
        AheadInLane(farEnd, zone.Forward(), position, forward, 60.0f);
    if (!ahead) continue;
    // Everyone across and off the road: the way is clear.
    const bool waiting = (zebra->character && !zebra->Characters.empty()) || zebra->IsRed();
    if (!waiting) continue;
    const float allowed = DriverMath::StoppingSpeed(*ahead - kShortOfLine);
    if (allowed < limit) {
      limit = allowed;
      doing_ = "letting people cross at " + zebra->gameObject().Path();
    }
  }
  return limit;
}

float Autopilot::LimitForJunctions(Vec3 position, Vec3 forward, float limit) {
  if (!town_ || !town_->layout() || town_->JunctionAt(position)) return limit;
  for (float ahead = kShortOfLine; ahead <= kJunctionLook; ahead += 1.0f) {
    const std::optional<town::JunctionId> junction = town_->JunctionAt(position + forward * ahead);
    if (!junction) continue;
    const Vec3 centre = town_->JunctionCentre(junction->i, junction->j);
    // A light's or a stop sign's zone before this junction says when to go.
    auto governed = [&](const engine::Component& check) {
      const std::optional<float> to =
          AheadInLane(check.transform(), position, forward, ahead + kLineToCentre + 30.0f);
      return to.has_value();
    };
    for (const game::TrafficLight* light : scene_.FindComponents<game::TrafficLight>()) {
      if (governed(*light)) return limit;
    }
    for (const game::StopSign* sign : scene_.FindComponents<game::StopSign>()) {
      if (governed(*sign)) return limit;
    }
    if (!CrossTrafficAt(centre, forward)) return limit;
    // The nose a metre short of the junction's square.
    const float allowed = DriverMath::StoppingSpeed(ahead - 1.0f - kShortOfLine);
    if (allowed < limit) {
      limit = allowed;
      doing_ = "giving way at the junction " + std::to_string(junction->i) + "," +
               std::to_string(junction->j);
    }
    return limit;
  }
  return limit;
}

void Autopilot::LookForCheckedTurns(Vec3 position, Vec3 forward) {
  wantedIndicator_ = Indicator::None;
  for (game::IndicatorChecker* check : scene_.FindComponents<game::IndicatorChecker>()) {
    if (!Judging(*check)) continue;
    if (!AheadInLane(check->transform(), position, forward, kSignalAhead)) continue;
    if (check->LeftTurn) {
      wantedIndicator_ = Indicator::Left;
    } else if (check->RightTurn) {
      wantedIndicator_ = Indicator::Right;
    }
  }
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
  target = LimitForStopSigns(position, forward, target);
  target = LimitForCrossings(position, forward, target);
  target = LimitForJunctions(position, forward, target);
  target = LimitForTraffic(position, forward, target);
  LookForCheckedTurns(position, forward);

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
