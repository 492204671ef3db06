#include "packages/traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Fields.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficLane.h"
#include "packages/traffic/TrafficStop.h"
#include "packages/vehicle/CarModel.h"

namespace traffic {

namespace {

using engine::Vec3;
using vehicle::CarModel;

constexpr float kCarLength = CarModel::kLength;
constexpr float kAxleHalf = CarModel::kWheelbaseHalf;
constexpr float kCarHalfWidth = CarModel::kWidth * 0.5f;
// What a car keeps clear beside its path besides its own width, and the height of what it
// drives over: obstacles are boxes round whatever stands near the lane.
constexpr float kSideRoom = 0.3f;
constexpr float kGroundClearance = 0.15f;
// Attempts per placement round; a crowded or watched town simply waits for the next round.
constexpr int kAttemptsPerRound = 24;
// Nothing appears closer to the camera than this, even behind it: it may turn round.
constexpr float kCameraClearance = 25.0f;
constexpr float kViewMarginDegrees = 12.0f;
constexpr float kAssumedAspect = 16.0f / 9.0f;
constexpr float kLongestLook = 45.0f;
// A car this close to a stop sign's line, metres from its front, and slower than this, m/s,
// has made its stop.
constexpr float kAtTheLine = 3.0f;
constexpr float kStandingSpeed = 0.1f;
constexpr float kBrakeLampDeceleration = -1.0f;

const engine::Color kPaints[] = {
    engine::Color::FromBytes(176, 32, 36),   engine::Color::FromBytes(28, 70, 150),
    engine::Color::FromBytes(235, 235, 230), engine::Color::FromBytes(40, 40, 44),
    engine::Color::FromBytes(60, 130, 70),   engine::Color::FromBytes(210, 170, 40),
};

// The turn of a car heading that way, as Quat::LookRotation gives it; on level ground, where
// every lane of a town runs, straight from the half angle of its heading.
engine::Quat Facing(Vec3 heading) {
  if (heading.y != 0.0f) return engine::Quat::LookRotation(heading);
  const float length = std::sqrt(heading.x * heading.x + heading.z * heading.z);
  if (!(length > 0.0f)) return engine::Quat::Identity();
  const float turnCos = heading.z / length;
  const float halfCos = std::sqrt(std::max(0.0f, (1.0f + turnCos) * 0.5f));
  const float halfSin =
      std::copysign(std::sqrt(std::max(0.0f, (1.0f - turnCos) * 0.5f)), heading.x);
  return engine::Quat{0.0f, halfSin, 0.0f, halfCos};
}

}  // namespace

void TrafficManager::SetAmount(int count) {
  amount = std::max(0, count);
  while (static_cast<int>(cars_.size()) > amount) {
    if (TrafficCar* car = cars_.back().TryGet()) engine::Destroy(car->gameObject());
    cars_.pop_back();
  }
}

bool TrafficManager::Passing(const TrafficSignal& signal) const {
  if (!graph_) return false;
  for (const auto& ref : cars_) {
    const TrafficCar* car = ref.TryGet();
    if (car == nullptr) continue;
    const Lane& lane = graph_->lane(car->lane());
    const float front = car->distance() + kCarLength * 0.5f;
    for (const StopPoint& stop : lane.stops()) {
      if (stop.sign || stop.signal.lock().get() != &signal) continue;
      const float past = lane.Ahead(stop.distance, front);
      if (past < stop.keepClear + kCarLength) {
        if (past > kOvershoot || !HoldsAtRed(car->speed(), -past)) return true;
        continue;
      }
      const float toLine = lane.Ahead(front, stop.distance);
      if (toLine <= kLongestLook && !HoldsAtRed(car->speed(), toLine)) return true;
    }
  }
  return false;
}

bool TrafficManager::HoldsAtRed(float speed, float toLine) const {
  return following_.CanStopWithin(speed, toLine + kOvershoot);
}

std::vector<TrafficCar*> TrafficManager::Cars() const {
  std::vector<TrafficCar*> alive;
  for (const auto& car : cars_) {
    if (TrafficCar* one = car.TryGet()) alive.push_back(one);
  }
  return alive;
}

void TrafficManager::OnEnable() {
  carLayer_ = carLayer.empty() ? engine::Layers::kDefault : engine::Layers::NameToLayer(carLayer);
  if (carLayer_ < 0) {
    engine::Log::Error(Describe() + ": no layer named \"" + carLayer +
                       "\"; its cars stay on Default");
    carLayer_ = engine::Layers::kDefault;
  }
  running_ = true;
  retryIn_ = 0.0f;
  if (!graph_) graph_ = GraphFromScene();
  if (!graph_ || graph_->LaneCount() == 0) {
    engine::Log::Warning(Describe() + " has no road graph: no traffic will drive");
    return;
  }
  FillUp();
}

std::shared_ptr<RoadGraph> TrafficManager::GraphFromScene() const {
  auto graph = std::make_shared<RoadGraph>();
  for (const TrafficLane* lane : scene().FindComponents<TrafficLane>(true)) {
    std::vector<Vec3> points;
    for (const auto& child : lane->gameObject().Children()) {
      points.push_back(child->transform().position());
    }
    try {
      const int index = graph->AddLane(std::move(points), lane->speedLimit);
      for (const auto& child : lane->gameObject().Children()) {
        if (const auto* stop = child->GetComponent<TrafficStop>()) {
          graph->AddStop(index, child->transform().position(), stop->Signal());
        }
      }
    } catch (const std::exception& error) {
      // One badly laid lane stays empty; the rest of the town still drives.
      engine::Log::Error(lane->Describe() + " cannot be driven: " + error.what());
    }
  }
  return graph;
}

void TrafficManager::OnDisable() {
  running_ = false;
  RemoveAll();
}

void TrafficManager::RemoveAll() {
  for (const auto& car : cars_) {
    if (TrafficCar* one = car.TryGet()) engine::Destroy(one->gameObject());
  }
  cars_.clear();
  live_.clear();
}

void TrafficManager::FixedUpdate() {
  if (!running_ || !graph_ || graph_->LaneCount() == 0) return;
  const float step = engine::Time::DeltaTime();
  const auto gone = [](const engine::Ref<TrafficCar>& car) { return !car.IsAlive(); };
  cars_.erase(std::remove_if(cars_.begin(), cars_.end(), gone), cars_.end());
  retryIn_ -= step;
  if (static_cast<int>(cars_.size()) < amount && retryIn_ <= 0.0f) {
    FillUp();
    retryIn_ = kRetrySeconds;
  }
  // Looked up once for the step: nothing destroys a car between here and its move.
  live_.clear();
  for (const auto& ref : cars_) {
    if (TrafficCar* car = ref.TryGet()) live_.push_back(car);
  }
  Drive(step);
}

void TrafficManager::LateUpdate() {
  // The cars move once per physics step; drawn where they are between steps, they glide.
  const double share =
      engine::Engine::Current().clock().fixedAccumulator / engine::Clock::kFixedDeltaTime;
  const float t = engine::Clamp01(static_cast<float>(share));
  for (const auto& ref : cars_) {
    if (TrafficCar* car = ref.TryGet()) car->DrawBetweenSteps(t);
  }
}

void TrafficManager::FillUp() {
  const float total = graph_->TotalLength();
  for (int attempt = 0; attempt < kAttemptsPerRound && static_cast<int>(cars_.size()) < amount;
       ++attempt) {
    // Pick a point uniformly over all lanes, so long loops get their share of cars.
    float along = random_.Range(0.0f, total);
    int lane = 0;
    while (lane < graph_->LaneCount() - 1 && along >= graph_->lane(lane).Length()) {
      along -= graph_->lane(lane).Length();
      ++lane;
    }
    const Spot spot{lane, along};
    if (TryPlace(spot)) Spawn(spot);
  }
}

bool TrafficManager::TryPlace(Spot spot) const {
  const Lane& lane = graph_->lane(spot.lane);
  const Vec3 position = lane.PositionAt(spot.distance) + Vec3::Up() * kRideHeight;
  if (InCameraView(position)) return false;
  for (const auto& other : cars_) {
    const TrafficCar* car = other.TryGet();
    if (car != nullptr && Vec3::Distance(car->transform().position(), position) < spawnGap) {
      return false;
    }
  }
  // Anything with a body where the car would stand (the player's car, a parked car, someone on
  // foot) rules the spot out; static scenery does not, as lanes run over the ground and under
  // bridges.
  const Vec3 half = CarModel::BodySize() * 0.5f + Vec3{0.4f, 0.0f, 1.0f};
  const engine::Quat facing = engine::Quat::LookRotation(lane.DirectionAt(spot.distance));
  auto& world = const_cast<engine::Scene&>(scene()).Service<engine::PhysicsWorld>();
  for (engine::Collider* collider :
       world.OverlapBox(position + facing * CarModel::BodyCentre(), half, facing,
                        engine::Layers::kAll, engine::QueryTriggers::Collide)) {
    if (collider->attachedRigidbody() != nullptr) return false;
  }
  return true;
}

bool TrafficManager::InCameraView(Vec3 point) const {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr || !camera->IsActiveAndEnabled()) return false;
  const engine::Transform& eye = camera->transform();
  const Vec3 toPoint = point - eye.position();
  const float distance = toPoint.Magnitude();
  if (distance < kCameraClearance) return true;
  if (distance > camera->farClipPlane()) return false;
  const float halfVertical = camera->fieldOfView() * 0.5f * engine::kDeg2Rad;
  const float halfWide = std::atan(std::tan(halfVertical) * kAssumedAspect) * engine::kRad2Deg;
  return Vec3::Angle(eye.Forward(), toPoint) < halfWide + kViewMarginDegrees;
}

void TrafficManager::Spawn(Spot spot) {
  const int index = made_++;
  engine::GameObject& car = scene().CreateObject("TrafficCar" + std::to_string(index));
  car.SetLayer(carLayer_);
  const Lane& lane = graph_->lane(spot.lane);
  car.transform().SetPositionAndRotation(
      lane.PositionAt(spot.distance) + Vec3::Up() * kRideHeight,
      engine::Quat::LookRotation(lane.DirectionAt(spot.distance)));

  auto& body = car.AddComponent<engine::Rigidbody>();
  body.SetMass(1200.0f);
  body.SetIsKinematic(true);
  auto& box = car.AddComponent<engine::BoxCollider>();
  box.SetCenter(CarModel::BodyCentre());
  box.SetSize(CarModel::BodySize());

  const size_t paints = sizeof(kPaints) / sizeof(kPaints[0]);
  const size_t paint = static_cast<size_t>(index) % paints;
  engine::GameObject& model = scene().CreateObject("Model", &car);
  model.transform().SetLocalPosition({});
  CarModel::AddBody(model,
                    CarModel::Paint("Traffic.Paint" + std::to_string(paint), kPaints[paint]));
  const auto wheels = CarModel::WheelPositions();
  for (size_t i = 0; i < wheels.size(); ++i) {
    CarModel::AddWheel(model, "Wheel" + std::to_string(i), wheels[i]);
  }
  const CarModel::Lamps lamps = CarModel::AddLamps(model);

  auto& traffic = car.AddComponent<TrafficCar>();
  traffic.brakeLights = lamps.brakeLights;
  traffic.model = &model;
  const float temper = random_.Range(0.85f, 1.05f);
  traffic.Place(index, spot.lane, spot.distance, lane.SpeedLimit() * temper * 0.5f, temper);
  Pose(traffic);
  cars_.emplace_back(traffic);
}

void TrafficManager::FindObstacles() {
  obstacles_.clear();
  auto* world = scene().FindService<engine::PhysicsWorld>();
  if (world == nullptr) return;
  own_.clear();
  for (const TrafficCar* car : live_) own_.push_back(&car->gameObject());
  std::sort(own_.begin(), own_.end());
  for (size_t i = 0; i < world->BodyCount(); ++i) {
    const engine::Rigidbody& body = world->BodyAt(i);
    if (std::binary_search(own_.begin(), own_.end(), &body.gameObject())) continue;
    Vec3 min;
    Vec3 max;
    if (!world->BodyBounds(body, min, max)) continue;
    obstacles_.push_back(Obstacle{(min + max) * 0.5f, (max - min) * 0.5f, body.velocity()});
  }
}

void TrafficManager::Drive(float seconds) {
  FindObstacles();
  // Cars of each lane in driving order, so each knows the one in front without searching.
  std::vector<std::vector<TrafficCar*>>& byLane = byLane_;
  byLane.resize(static_cast<size_t>(graph_->LaneCount()));
  for (auto& cars : byLane) cars.clear();
  for (TrafficCar* car : live_) byLane[static_cast<size_t>(car->lane())].push_back(car);
  std::vector<Plan>& plans = plans_;
  plans.clear();
  for (size_t laneIndex = 0; laneIndex < byLane.size(); ++laneIndex) {
    auto& cars = byLane[laneIndex];
    const Lane& lane = graph_->lane(static_cast<int>(laneIndex));
    std::sort(cars.begin(), cars.end(), [](const TrafficCar* a, const TrafficCar* b) {
      return a->distance() < b->distance();
    });
    for (size_t i = 0; i < cars.size(); ++i) {
      TrafficCar& car = *cars[i];
      const float speed = car.speed();
      float gap = Lane::kNone;
      float closing = 0.0f;
      if (cars.size() > 1) {
        const TrafficCar& leader = *cars[(i + 1) % cars.size()];
        gap = lane.Ahead(car.distance(), leader.distance()) - kCarLength;
        closing = speed - leader.speed();
      }
      // A red line counts as a standing car just past it, so the car halts at the line, or a
      // little over it when it braked late; one that turned red too late to stop for is driven
      // through.
      const float front = car.distance() + kCarLength * 0.5f;
      // Standing at a stop sign's line is the stop it asks for; once well past the line the
      // car forgets it, so it stops again the next time round.
      const float sign = lane.NextStopSign(front, kAtTheLine);
      if (sign != Lane::kNone && speed < kStandingSpeed) car.SetStoodAtSign(sign);
      if (car.stoodAtSign() != Lane::kNone) {
        const float past = lane.Ahead(car.stoodAtSign(), front);
        if (past > kAtTheLine && past < lane.Length() * 0.5f) car.SetStoodAtSign(Lane::kNone);
      }
      const float toRed =
          lane.DistanceToRedStop(front, kLongestLook, car.stoodAtSign(), kOvershoot);
      if (toRed < gap && HoldsAtRed(speed, toRed)) {
        gap = toRed + following_.settings().standingGap - 0.5f;
        closing = speed;
      }
      float obstacleSpeed = 0.0f;
      const float obstacle = ObstacleGap(car, lane, obstacleSpeed);
      if (obstacle < gap) {
        gap = obstacle;
        closing = speed - obstacleSpeed;
      }
      const float acceleration =
          following_.Acceleration(speed, lane.SpeedLimit() * car.temper(), gap, closing);
      plans.push_back(Plan{&car, car.distance(), speed, acceleration});
    }
  }
  // Everyone decides on the same picture of the road, then everyone moves.
  for (const Plan& plan : plans) {
    const CarFollowing::Motion motion = following_.Step(plan.speed, plan.acceleration, seconds);
    const Lane& lane = graph_->lane(plan.car->lane());
    plan.car->Advance(lane.Wrap(plan.distance + motion.travelled), motion.speed);
    plan.car->RememberPose();
    Pose(*plan.car);
    if (engine::GameObject* lamps = plan.car->brakeLights.TryGet()) {
      const bool lit = plan.acceleration < kBrakeLampDeceleration || motion.speed < 0.1f;
      if (lamps->activeSelf() != lit) lamps->SetActive(lit);
    }
  }
}

float TrafficManager::ObstacleGap(const TrafficCar& car, const Lane& lane,
                                  float& obstacleSpeed) const {
  const float reach = std::min(kLongestLook, 6.0f + car.speed() * 2.5f);
  const Vec3 middle = car.transform().position();
  const float ground = middle.y - kRideHeight;
  float nearest = Lane::kNone;
  for (const Obstacle& obstacle : obstacles_) {
    // Above the roof or below the wheels, or too far off to matter this step.
    if (obstacle.centre.y - obstacle.half.y > ground + CarModel::kHeight ||
        obstacle.centre.y + obstacle.half.y < ground + kGroundClearance) {
      continue;
    }
    Vec3 off = obstacle.centre - middle;
    off.y = 0.0f;
    const float around = reach + kCarLength + obstacle.half.x + obstacle.half.z;
    if (off.SqrMagnitude() > around * around) continue;
    const Lane::Beside beside =
        lane.Locate(obstacle.centre, car.distance(),
                    reach + kCarLength * 0.5f + obstacle.half.x + obstacle.half.z);
    const Vec3 way = beside.direction;
    const float depth = std::abs(way.x) * obstacle.half.x + std::abs(way.z) * obstacle.half.z;
    const float width = std::abs(way.z) * obstacle.half.x + std::abs(way.x) * obstacle.half.z;
    // Beside the car's path, or not ahead of its middle (alongside, or behind it).
    if (beside.across > kCarHalfWidth + kSideRoom + width || beside.ahead <= 0.0f) continue;
    const float gap = std::max(0.0f, beside.ahead - kCarLength * 0.5f - depth);
    if (gap > reach || gap >= nearest) continue;
    nearest = gap;
    obstacleSpeed = Vec3::Dot(obstacle.velocity, way);
  }
  return nearest;
}

void TrafficManager::Pose(TrafficCar& car) const {
  const Lane& lane = graph_->lane(car.lane());
  // Both axles on the lane: the car turns through bends instead of snapping at each point.
  const Vec3 rear = lane.PositionAt(car.distance() - kAxleHalf);
  const Vec3 front = lane.PositionAt(car.distance() + kAxleHalf);
  const Vec3 heading = front - rear;
  car.transform().SetPositionAndRotation((rear + front) * 0.5f + Vec3::Up() * kRideHeight,
                                         Facing(heading));
}

void TrafficManager::Reflect(engine::TypeBuilder<TrafficManager>& builder) {
  engine::Field(builder, "amount", &TrafficManager::amount);
  engine::Field(builder, "spawnGap", &TrafficManager::spawnGap);
  engine::Field(builder, "carLayer", &TrafficManager::carLayer);
  builder.Op("SetAmount", &TrafficManager::SetAmount);
}

}  // namespace traffic
