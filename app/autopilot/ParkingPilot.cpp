/*
 * Steers the player's car into a spot by choosing, at each Step, between waiting, planning and
 * driving. Replan measures the car, gathers the boxes around it and asks ParkingPlanner for a way;
 * the stretches found go into a fresh ParkingDriver, whose pedals and wheel Step passes on to the
 * car. Poses given to planner and driver are those of the rear axle, flattened to x, z and yaw.
 * parked_ and gaveUp_ are final: once either is set, Step sends the car nothing but empty input.
 * The car is looked up anew at each use rather than kept.
 */
#include "app/autopilot/ParkingPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Tags.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/Gearbox.h"

namespace app {

using engine::Vec3;

namespace {

// A car held up this far off its plan, metres, plans again from where it is.
constexpr float kOffPlan = 0.6f;
// Near the spot's zone the car creeps, below the pace at which the brakes hold it as soon as
// the pedals are let go: a spot that takes the car over may leave it rolling on its own.
constexpr float kZoneApproach = 2.0f;  // metres round the car's outline
// Above the driver's own creeping pace of 0.3 m/s, so it takes effect as given; anything lower
// than that pace would be raised to it.
constexpr float kZoneSpeed = 0.5f;     // m/s
// Times a car that stopped off the spot's pose plans a short correction.
constexpr int kCorrections = 3;
// A box leaning further than this from upright (a ramp) is ground to drive on, not a wall.
constexpr float kUprightCosine = 0.97f;

// Radians, zero facing +z and growing towards +x: a forward of (1, 0, 0) gives a quarter turn.
float YawOf(Vec3 forward) {
  return std::atan2(forward.x, forward.z);
}

bool Within(const engine::GameObject& object, const engine::GameObject& root) {
  for (const engine::GameObject* at = &object; at; at = at->parent()) {
    if (at == &root) return true;
  }
  return false;
}

float LocalRearAxle(const vehicle::CarController& car) {
  const engine::Transform& body = car.transform();
  float sum = 0.0f;
  int count = 0;
  for (int wheel = 2; wheel < vehicle::CarController::kWheelCount; ++wheel) {
    if (engine::GameObject* object = car.WheelObject(wheel)) {
      sum += body.InverseTransformPoint(object->transform().position()).z;
      ++count;
    }
  }
  return count ? sum / static_cast<float>(count) : -1.3f;
}

// A collider's box seen from above.
GroundBox GroundBoxOf(const engine::BoxCollider& collider) {
  const engine::Transform& transform = collider.gameObject().transform();
  const Vec3 size = collider.size();
  const Vec3 scale = transform.lossyScale();
  const Vec3 centre = transform.TransformPoint(collider.center());
  const Vec3 forward = transform.Forward();
  // The box is given by half extents: a size of 2 by 4 at scale 1.5 becomes 1.5 by 3. Height is
  // dropped, and only the heading of a tilted box survives.
  return {centre.x, centre.z, 0.5f * size.x * scale.x, 0.5f * size.z * scale.z,
          YawOf(Vec3{forward.x, 0.0f, forward.z})};
}

std::string Where(GroundPose pose) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", pose.x, pose.z);
  return text;
}

}  // namespace

ParkingPilot::ParkingPilot(engine::Scene& scene, engine::Transform& spot, engine::Transform& pose)
    : scene_(scene), spot_(spot), pose_(pose) {}

// With null here, Step never waits for controls and drives whenever there is a car.
void ParkingPilot::SetControls(engine::GameObject* controls) {
  controls_ = engine::Ref<engine::GameObject>(controls);
}

vehicle::CarController* ParkingPilot::Car() const {
  return vehicle::CarController::ActivePlayer(scene_);
}

Vec3 ParkingPilot::CarPosition() const {
  const vehicle::CarController* car = Car();
  return car ? car->transform().position() : Vec3::Zero();
}

// Wheel 0 marks the front axle; without it the front is taken to lie as far ahead of the origin as
// the rear lies behind it. Axles at 1.3 and -1.3 give a wheelbase of 2.6, and the floor of 1 m
// keeps badly placed wheels from yielding a zero or negative one.
CarFootprint ParkingPilot::FootprintOf(const vehicle::CarController& car) {
  CarFootprint footprint;
  const float rear = LocalRearAxle(car);
  float front = -rear;
  if (engine::GameObject* object = car.WheelObject(0)) {
    front = car.transform().InverseTransformPoint(object->transform().position()).z;
  }
  footprint.wheelbase = std::max(1.0f, front - rear);
  footprint.maxSteerDegrees = vehicle::SteeringLimiter().MaxAngleAt(0.0f);
  if (const auto* box = car.gameObject().GetComponent<engine::BoxCollider>()) {
    const Vec3 scale = car.transform().lossyScale();
    footprint.length = box->size().z * scale.z;
    footprint.width = box->size().x * scale.x;
    // A box centre at 0.1 with the rear axle at -1.3 lies 1.4 ahead of the axle.
    footprint.rearAxleToCentre = box->center().z * scale.z - rear;
  } else {
    // Without a box the origin serves as the centre, and length and width keep the footprint's
    // defaults.
    footprint.rearAxleToCentre = -rear;
  }
  return footprint;
}

GroundPose ParkingPilot::RearAxleAt(const vehicle::CarController& car, Vec3 origin, Vec3 forward) {
  const Vec3 nose = Vec3{forward.x, 0.0f, forward.z}.Normalized();
  const float rear = LocalRearAxle(car) * car.transform().lossyScale().z;
  // The offset is negative, so adding it along the nose moves backwards: an origin at (0, 0)
  // facing +z with the axle at -1.3 gives (0, -1.3).
  return {origin.x + nose.x * rear, origin.z + nose.z * rear, YawOf(nose)};
}

GroundPose ParkingPilot::RearAxleOf(const vehicle::CarController& car) {
  return RearAxleAt(car, car.transform().position(), car.transform().Forward());
}

std::vector<GroundBox> ParkingPilot::Obstacles(const engine::Scene& scene,
                                               const vehicle::CarController& car) {
  const int carLayer = game::layers::kCar.index;
  const int obstacleLayer = game::layers::kObstacle.index;
  const int fireLayer = game::layers::kFire.index;
  // The height of the car's body: solid scenery of no named layer matters only there.
  float bodyBottom = car.transform().position().y;
  float bodyTop = bodyBottom + 1.5f;
  if (const auto* box = car.gameObject().GetComponent<engine::BoxCollider>()) {
    const Vec3 centre = car.transform().TransformPoint(box->center());
    const float half = 0.5f * box->size().y * car.transform().lossyScale().y;
    bodyBottom = centre.y - half;
    bodyTop = centre.y + half;
  }
  std::vector<GroundBox> boxes;
  for (const engine::BoxCollider* collider : scene.FindComponents<engine::BoxCollider>()) {
    const engine::GameObject& object = collider->gameObject();
    // The car's own colliders must be left out, or every plan would start inside an obstacle.
    if (!collider->IsInWorld() || Within(object, car.gameObject())) continue;
    const int layer = object.layer();
    const bool named = layer == carLayer || layer == obstacleLayer;
    // Boxes in these two groups are kept whatever their height or tilt, and even as triggers; the
    // tests below apply to the remaining boxes only.
    const bool fatal = layer == fireLayer || object.CompareTag(game::tags::kFail);
    if (!named && !fatal) {
      if (collider->isTrigger()) continue;
      const engine::Transform& transform = object.transform();
      // A cosine of 0.97 is a lean of about 14 degrees.
      if (Vec3::Dot(transform.Up(), Vec3::Up()) < kUprightCosine) continue;
      const float centre = transform.TransformPoint(collider->center()).y;
      const float half = 0.5f * collider->size().y * transform.lossyScale().y;
      // Touching does not count as overlap: for a body from 0.2 to 1.4, a kerb topping out at 0.2
      // and a beam starting at 1.4 are both left out.
      if (centre + half <= bodyBottom || centre - half >= bodyTop) continue;
    }
    boxes.push_back(GroundBoxOf(*collider));
  }
  return boxes;
}

GroundPose ParkingPilot::Goal(const vehicle::CarController& car) const {
  const engine::Transform& spot = *spot_;
  const engine::Transform& pose = *pose_;
  // The car's height only fills the vector; RearAxleAt keeps x and z alone.
  const Vec3 origin{pose.position().x, car.transform().position().y, spot.position().z};
  return RearAxleAt(car, origin, pose.Forward());
}

bool ParkingPilot::Replan(vehicle::CarController& car) {
  if (!spot_.TryGet() || !pose_.TryGet()) {
    doing_ = "no spot to park in";
    gaveUp_ = true;
    return false;
  }
  const CarFootprint footprint = FootprintOf(car);
  const GroundPose goal = Goal(car);
  const GroundPose start = RearAxleOf(car);
  const ParkingPlanner planner(footprint);
  // The spot takes the car over the moment it touches its zone: it is touched lined up.
  const auto* zone = spot_->gameObject().GetComponent<engine::BoxCollider>();
  GroundBox arrival;
  if (zone) arrival = GroundBoxOf(*zone);
  plan_ = planner.Find(start, goal, Obstacles(scene_, car), zone ? &arrival : nullptr);
  // Failed searches are counted as well.
  ++plans_;
  if (!plan_.found) {
    doing_ =
        "found no way from " + Where(start) + " to the spot at " + Where(goal) + ": " + plan_.why;
    gaveUp_ = true;
    return false;
  }
  // The new driver starts at its first stretch with no speed limit, so the limit has to be set
  // again after this.
  driver_ = ParkingDriver(plan_.segments, footprint.wheelbase);
  planned_ = true;
  return true;
}

void ParkingPilot::Release() {
  if (auto* car = Car()) car->ClearExternalInput();
}

void ParkingPilot::Step(float gameSeconds) {
  vehicle::CarController* car = Car();
  if (!car) {
    doing_ = "looking for the car";
    return;
  }
  if (gaveUp_) {
    car->SetExternalInput(vehicle::DriverInput{});
    return;
  }
  const engine::GameObject* controls = controls_.TryGet();
  // The plan is kept while waiting. Once the controls are back, the off-plan check below decides
  // whether it still fits where the car now stands.
  if (controls && !controls->activeInHierarchy()) {
    // Nobody can drive with the controls gone; the car rolls as it will.
    doing_ = "waiting for the controls";
    car->ClearExternalInput();
    return;
  }
  ParkingDriver::CarState state;
  state.rearAxle = RearAxleOf(*car);
  state.forwardSpeed = car->ForwardSpeed();
  state.inReverse = car->CurrentGear() == vehicle::Gearbox::kReverse;
  state.steerDegrees = car->SteerAngle();

  if (parked_) {
    car->SetExternalInput(vehicle::DriverInput{});
    doing_ = "parked";
    return;
  }
  if (planned_ && driver_.Finished()) {
    // Stopped at the end of the plan: near enough, or a short correction from here.
    const ParkingPlanner judge(FootprintOf(*car));
    // The first plan may be followed by three corrections; when the third one ends, the car counts
    // as parked even if it is still off the pose.
    if (judge.Arrived(state.rearAxle, Goal(*car)) || corrections_ >= kCorrections) {
      parked_ = true;
      car->SetExternalInput(vehicle::DriverInput{});
      doing_ = "parked";
      return;
    }
    ++corrections_;
    // Makes the check below plan again within this same step.
    planned_ = false;
  }
  const bool heldUp = planned_ && (driver_.Stuck() || driver_.OffPath(state) > kOffPlan);
  // At a change of direction the remaining stretches are thrown away and planned anew from where
  // the car really stopped. The fresh driver is at stretch 0, where AtCusp is false, so this
  // happens once per change and not at each step of the gear shift.
  if (!planned_ || driver_.AtCusp() || heldUp) {
    if (!Replan(*car)) {
      car->SetExternalInput(vehicle::DriverInput{});
      return;
    }
  }
  // Worked out at each step and after any replanning, since a new driver carries no limit; the
  // huge value lifts the limit again once the car is clear of the zone.
  if (const auto* zone = spot_->gameObject().GetComponent<engine::BoxCollider>()) {
    const GroundBox near = FootprintOf(*car).Outline(state.rearAxle, kZoneApproach);
    driver_.SetSpeedLimit(ParkingPlanner::Overlap(near, GroundBoxOf(*zone)) ? kZoneSpeed : 1e9f);
  }
  car->SetExternalInput(driver_.Step(state, gameSeconds));
  doing_ = driver_.doing();
}

}  // namespace app
