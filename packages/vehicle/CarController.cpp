#include "packages/vehicle/CarController.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "packages/vehicle/DriverInputHub.h"
#include "packages/vehicle/VehicleStepAction.h"
#include "packages/vehicle/WheelRaycaster.h"

namespace vehicle {

namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kGravity = 9.81f;
constexpr float kKmhPerMetrePerSecond = 3.6f;
// Share of the springs' travel the car's weight takes at rest: the springs stiffen as they
// shorten so a lowered car still stands on its wheels.
constexpr float kSagShare = 0.4f;
constexpr float kCompressionDampingRatio = 0.3f;
constexpr float kReboundDampingRatio = 0.5f;
// The share of the grip the rear tyres keep while the handbrake locks them.
constexpr float kHandbrakeGripShare = 1.1f / CarController::kStockGrip;
// Sideways impulses act nearer the ground than the body's centre: less body roll, no tipping.
constexpr float kRollInfluence = 0.08f;
constexpr float kFrontBrakeShare = 0.6f;
constexpr float kRollingResistance = 0.015f;  // of the car's weight
constexpr float kAirDrag = 0.42f;             // N per (m/s)², a small hatchback's
const btVector3 kWheelDown(0.0f, -1.0f, 0.0f);
// With our axes (+X right, +Y up, +Z forward) this axle makes Bullet's wheels roll along +Z.
const btVector3 kWheelAxle(-1.0f, 0.0f, 0.0f);

void Show(const engine::Ref<engine::GameObject>& lamps, bool lit) {
  engine::GameObject* object = lamps.TryGet();
  if (object != nullptr && object->activeSelf() != lit) object->SetActive(lit);
}

void CheckRange(float value, float lo, float hi, const char* what) {
  if (!(value >= lo && value <= hi)) {
    throw std::invalid_argument(std::string(what) + " must lie between " + std::to_string(lo) +
                                " and " + std::to_string(hi) + ", got " + std::to_string(value));
  }
}

}  // namespace

CarController::CarController() = default;

CarController::~CarController() {
  RemoveFromWorld();
}

CarController* CarController::ActivePlayer(const engine::Scene& scene) {
  CarController* first = nullptr;
  for (CarController* car : scene.FindComponents<CarController>()) {
    if (car->gameObject().CompareTag("Player")) return car;
    if (first == nullptr) first = car;
  }
  return first;
}

float CarController::CurrentSpeed() const {
  const engine::Rigidbody* body = body_.TryGet();
  return body == nullptr ? 0.0f : body->velocity().Magnitude() * kKmhPerMetrePerSecond;
}

float CarController::ForwardSpeed() const {
  const engine::Rigidbody* body = body_.TryGet();
  if (body == nullptr) return 0.0f;
  return Vec3::Dot(body->velocity(), transform().Forward());
}

void CarController::ToggleSignal(Side side) {
  const bool on = !Signal(side).IsOn();
  if (on) Signal(side == Side::Left ? Side::Right : Side::Left).SetOn(false);
  Signal(side).SetOn(on);
}

void CarController::SetExternalInput(const DriverInput& input) {
  external_ = input.Clamped();
  hasExternalInput_ = true;
}

void CarController::SetSuspensionDistance(Axle axle, float metres) {
  CheckRange(metres, kMinSuspensionDistance, kMaxSuspensionDistance, "Suspension distance");
  suspension_[Index(axle)] = metres;
  if (vehicle_ == nullptr) return;
  for (int wheel = 0; wheel < kWheelCount; ++wheel) {
    if (IsFront(wheel) == (axle == Axle::Front)) ApplySuspension(wheel);
  }
}

void CarController::SetCamber(Axle axle, float degrees) {
  CheckRange(degrees, -kMaxCamber, kMaxCamber, "Camber");
  camber_[Index(axle)] = degrees;
  UpdateWheelObjects();
}

bool CarController::WheelTouchesGround(int wheel) const {
  if (vehicle_ == nullptr || wheel < 0 || wheel >= kWheelCount) return false;
  return vehicle_->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

float CarController::WheelRestLength(int wheel) const {
  if (vehicle_ == nullptr || wheel < 0 || wheel >= kWheelCount) {
    return suspension_[IsFront(wheel) ? 0 : 1];
  }
  return vehicle_->getWheelInfo(wheel).m_suspensionRestLength1;
}

std::array<engine::Ref<engine::GameObject>, CarController::kWheelCount> CarController::WheelRefs()
    const {
  return {frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel};
}

engine::GameObject* CarController::WheelObject(int wheel) const {
  if (wheel < 0 || wheel >= kWheelCount) return nullptr;
  return WheelRefs()[wheel].TryGet();
}

void CarController::Awake() {
  designSuspension_ = suspension_;
  world_ = &scene().Service<engine::PhysicsWorld>();
  action_ = std::make_unique<VehicleStepAction>(*this);
  world_->BulletWorld().addAction(action_.get());
}

void CarController::LateUpdate() {
  const engine::Transform& car = transform();
  drawnPosition_ = car.position();
  drawnRotation_ = car.rotation();
  if (stepped_) {
    const double share =
        engine::Engine::Current().clock().fixedAccumulator / engine::Clock::kFixedDeltaTime;
    const float t = engine::Clamp01(static_cast<float>(share));
    drawnPosition_ = Vec3::Lerp(stepFromPosition_, drawnPosition_, t);
    drawnRotation_ = Quat::Slerp(stepFromRotation_, drawnRotation_, t);
  }
  if (engine::GameObject* look = model.TryGet()) {
    // The model sits at the drawn pose, expressed in the car's own (physics) frame.
    const Quat back = car.rotation().Inverse();
    look->transform().SetLocalPosition(back * (drawnPosition_ - car.position()));
    look->transform().SetLocalRotation(back * drawnRotation_);
  }
}

void CarController::OnDisable() {
  // Nothing slides the model while disabled: draw it where the body is.
  if (engine::GameObject* look = model.TryGet()) {
    look->transform().SetLocalPosition(Vec3::Zero());
    look->transform().SetLocalRotation(Quat::Identity());
  }
  drawnPosition_ = transform().position();
  drawnRotation_ = transform().rotation();
}

void CarController::OnDestroy() {
  RemoveFromWorld();
}

void CarController::RemoveFromWorld() {
  if (world_ != nullptr && action_ != nullptr) world_->BulletWorld().removeAction(action_.get());
  // The body goes on without us: it falls under the world's gravity again.
  const engine::Rigidbody* body = body_.TryGet();
  if (world_ != nullptr && body != nullptr && body->BulletBody() == chassis_ && gravityTaken_) {
    body->BulletBody()->setGravity(world_->BulletWorld().getGravity());
  }
  gravityTaken_ = false;
  world_ = nullptr;
  vehicle_.reset();
  raycaster_.reset();
  chassis_ = nullptr;
}

engine::Rigidbody* CarController::Body() {
  if (body_.IsEmpty()) {
    engine::Rigidbody* found = gameObject().GetComponent<engine::Rigidbody>();
    if (found == nullptr) return nullptr;
    body_ = engine::Ref<engine::Rigidbody>(found);
  }
  return body_.TryGet();
}

void CarController::PhysicsStep(btDynamicsWorld& world, float seconds) {
  engine::Guarded(*this, "FixedUpdate", [&] { Step(world, seconds); });
}

void CarController::Step(btDynamicsWorld& world, float seconds) {
  if (gameObject().IsPendingDestroy() || !gameObject().activeInHierarchy()) return;
  engine::Rigidbody* body = Body();
  btRigidBody* chassis = body == nullptr ? nullptr : body->BulletBody();
  if (chassis == nullptr || !EnsureVehicle(world, *chassis)) return;

  stepFromPosition_ = transform().position();
  stepFromRotation_ = transform().rotation();
  stepped_ = true;

  const DriverInput input = IsActiveAndEnabled() ? ReadInput(seconds) : DriverInput{};
  applied_ = input;
  lastDrive_ = drivetrain_.Update(input, ForwardSpeed(), seconds);
  if (!chassis->isStaticOrKinematicObject()) {
    if (chassis->getActivationState() != DISABLE_DEACTIVATION) {
      chassis->forceActivationState(DISABLE_DEACTIVATION);
    }
    ApplyDrive(lastDrive_, input, seconds);
    vehicle_->updateVehicle(seconds);
    ApplyResistance(*chassis, seconds);
    TakeGravity(world, *chassis, body->useGravity(), seconds);
  }
  FollowTurnForSignals();
  UpdateLamps(seconds);
  UpdateWheelObjects();
}

void CarController::FollowTurnForSignals() {
  const engine::Vec3 forward = transform().Forward();
  const float heading = std::atan2(forward.x, forward.z) * engine::kRad2Deg;
  const float turned = std::isnan(lastHeading_) ? 0.0f : engine::DeltaAngle(lastHeading_, heading);
  lastHeading_ = heading;
  const float wheel = steering_.angle();
  const bool mayCancel = signalHolds_ == 0;
  if (rightSignal_.FollowTurn(turned, wheel, mayCancel)) onSignalCancelled.Invoke(Side::Right);
  if (leftSignal_.FollowTurn(-turned, -wheel, mayCancel)) onSignalCancelled.Invoke(Side::Left);
}

bool CarController::EnsureVehicle(btDynamicsWorld& world, btRigidBody& chassis) {
  if (vehicle_ != nullptr && chassis_ == &chassis) return true;
  const auto wheels = WheelRefs();
  if (!designRead_) {
    for (int wheel = 0; wheel < kWheelCount; ++wheel) {
      engine::GameObject* object = wheels[wheel].TryGet();
      if (object == nullptr) {
        throw std::runtime_error("the car has no wheel object " + std::to_string(wheel) +
                                 " (front left, front right, rear left, rear right)");
      }
      designCentre_[wheel] = transform().InverseTransformPoint(object->transform().position());
      mount_[wheel] = designCentre_[wheel] + Vec3::Up() * designSuspension_[IsFront(wheel) ? 0 : 1];
    }
    designRead_ = true;
  }

  raycaster_ = std::make_unique<WheelRaycaster>(world, chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  for (int wheel = 0; wheel < kWheelCount; ++wheel) {
    const float rest = suspension_[IsFront(wheel) ? 0 : 1];
    vehicle_->addWheel(engine::ToBullet(mount_[wheel]), kWheelDown, kWheelAxle, rest, wheelRadius,
                       tuning, IsFront(wheel));
    ApplySuspension(wheel);
  }
  chassis.forceActivationState(DISABLE_DEACTIVATION);
  chassis_ = &chassis;
  gravityTaken_ = false;
  return true;
}

void CarController::ApplySuspension(int wheel) {
  btWheelInfo& info = vehicle_->getWheelInfo(wheel);
  const float rest = suspension_[IsFront(wheel) ? 0 : 1];
  const float mass = body_ ? body_->mass() : 1.0f;
  // Bullet's spring and damper rates are per unit of body mass, shared by four wheels.
  const float stiffness = kGravity / (4.0f * kSagShare * rest);
  info.m_suspensionRestLength1 = rest;
  info.m_suspensionStiffness = stiffness;
  info.m_wheelsDampingCompression = kCompressionDampingRatio * std::sqrt(stiffness);
  info.m_wheelsDampingRelaxation = kReboundDampingRatio * std::sqrt(stiffness);
  info.m_maxSuspensionTravelCm = rest * 100.0f * 0.9f;
  info.m_maxSuspensionForce = mass * kGravity * 4.0f;
  info.m_frictionSlip = grip;
  info.m_rollInfluence = kRollInfluence;
  info.m_wheelsRadius = wheelRadius;
  // The spring hangs from its mount; a longer spring puts the wheel lower under the body.
  info.m_chassisConnectionPointCS = engine::ToBullet(mount_[wheel]);
}

DriverInput CarController::ReadInput(float seconds) {
  if (hasExternalInput_) return external_;
  const DriverInputHub& hub = scene().Service<DriverInputHub>();
  // Keys and pad drive only while the on-screen controls could: not before the engine is
  // started, under the pause panel, nor once the game has put the controls away (a failed or
  // finished run).
  if (!hub.AnyWithinReach()) {
    keyboard_.Release();
    return DriverInput{};
  }
  return DriverInput::Strongest(hub.Read(), keyboard_.Read(seconds, CurrentSpeed())).Clamped();
}

void CarController::ApplyDrive(const DriveOutput& drive, const DriverInput& input, float seconds) {
  const float speed = CurrentSpeed();
  const float angle = steering_.Update(input.steer, speed, seconds);
  const float bulletSteer = angle * engine::kDeg2Rad;
  const bool governed = speed > maxSpeed && drive.driveForce > 0.0f;
  // The drive force follows the torque, so a stronger engine scales it by its power.
  const float perDrivenWheel = governed ? 0.0f : drive.driveForce * (power / kStockPower) * 0.5f;
  const float frontBrake = drive.brakeForce * kFrontBrakeShare * 0.5f;
  const float rearBrake = drive.brakeForce * (1.0f - kFrontBrakeShare) * 0.5f;
  for (int wheel = 0; wheel < kWheelCount; ++wheel) {
    const bool front = IsFront(wheel);
    if (front) vehicle_->setSteeringValue(bulletSteer, wheel);
    // Front-wheel drive: calm in a learner's hands, and the handbrake can still swing the tail.
    vehicle_->applyEngineForce(front ? perDrivenWheel : 0.0f, wheel);
    float brake = front ? frontBrake : rearBrake + drive.handbrakeForce * 0.5f;
    // Bullet takes the brake as the impulse it may spend in one step.
    vehicle_->setBrake(brake * seconds, wheel);
    if (!front) {
      vehicle_->getWheelInfo(wheel).m_frictionSlip =
          input.handbrake ? grip * kHandbrakeGripShare : grip;
    }
  }
}

void CarController::ApplyResistance(btRigidBody& chassis, float seconds) {
  const btVector3 velocity = chassis.getLinearVelocity();
  const float speed = velocity.length();
  if (speed < 1e-4f) return;
  const float mass = 1.0f / chassis.getInvMass();
  bool rolling = false;
  for (int wheel = 0; wheel < kWheelCount; ++wheel) rolling |= WheelTouchesGround(wheel);
  float force = kAirDrag * speed * speed;
  if (rolling) force += kRollingResistance * mass * kGravity;
  // Resistance slows the car down to a stop, never backwards.
  const float impulse = std::fmin(force * seconds, mass * speed);
  chassis.applyCentralImpulse(-velocity / speed * impulse);
}

void CarController::TakeGravity(btDynamicsWorld& world, btRigidBody& chassis, bool useGravity,
                                float seconds) {
  // Bullet runs this step after it has moved the bodies, so the springs' impulses only act in
  // the next step, after that step's gravity. At rest the body would then carry the upward
  // speed that the coming gravity is about to cancel, and a standing car would read as moving.
  // Taking the next step's gravity here, with the springs, keeps the body's speed true.
  const btVector3 gravity = world.getGravity();
  const float mass = 1.0f / chassis.getInvMass();
  if (!chassis.getGravity().isZero()) {
    // The physics layer gave the body its gravity back (it was re-added); this step had it
    // twice if we had taken it already.
    if (gravityTaken_) chassis.applyCentralImpulse(-gravity * mass * seconds);
    chassis.setGravity(btVector3(0.0f, 0.0f, 0.0f));
  }
  gravityTaken_ = useGravity;
  if (useGravity) chassis.applyCentralImpulse(gravity * mass * seconds);
}

void CarController::UpdateLamps(float seconds) {
  leftSignal_.Advance(seconds);
  rightSignal_.Advance(seconds);
  Show(leftSignalLights, leftSignal_.LampLit());
  Show(rightSignalLights, rightSignal_.LampLit());
  Show(brakeLights, lastDrive_.braking);
  Show(reverseLights, lastDrive_.reversing);
  Show(headlights, lightsOn_);
}

void CarController::UpdateWheelObjects() {
  if (!designRead_) return;
  const auto wheels = WheelRefs();
  engine::Transform& car = transform();
  for (int wheel = 0; wheel < kWheelCount; ++wheel) {
    engine::GameObject* object = wheels[wheel].TryGet();
    if (object == nullptr) continue;
    float spring = suspension_[IsFront(wheel) ? 0 : 1];
    float spin = 0.0f;
    float steer = 0.0f;
    if (vehicle_ != nullptr) {
      const btWheelInfo& info = vehicle_->getWheelInfo(wheel);
      spring = info.m_raycastInfo.m_suspensionLength;
      spin = info.m_rotation * engine::kRad2Deg;
      steer = info.m_steering * engine::kRad2Deg;
    }
    // Negative camber leans the top in: a roll towards +X on the left, towards -X on the right.
    const float camber = camber_[IsFront(wheel) ? 0 : 1];
    const float roll = IsLeft(wheel) ? camber : -camber;
    const Vec3 centre = mount_[wheel] - Vec3::Up() * spring;
    const Quat turn = Quat::Euler(0.0f, steer, 0.0f) * Quat::Euler(0.0f, 0.0f, roll) *
                      Quat::Euler(spin, 0.0f, 0.0f);
    engine::Transform& wheelTransform = object->transform();
    engine::Transform* parent = wheelTransform.parent();
    const engine::GameObject* look = model.TryGet();
    if (parent == &car || (look != nullptr && parent == &look->transform())) {
      wheelTransform.SetLocalPosition(centre);
      wheelTransform.SetLocalRotation(turn);
    } else {
      // Elsewhere in the car's tree: go through the world, both ends fixed to the car.
      wheelTransform.SetPositionAndRotation(car.TransformPoint(centre), car.rotation() * turn);
    }
  }
}

void CarController::Reflect(engine::TypeBuilder<CarController>& builder) {
  engine::Field(builder, "frontLeftWheel", &CarController::frontLeftWheel);
  engine::Field(builder, "frontRightWheel", &CarController::frontRightWheel);
  engine::Field(builder, "rearLeftWheel", &CarController::rearLeftWheel);
  engine::Field(builder, "rearRightWheel", &CarController::rearRightWheel);
  engine::Field(builder, "model", &CarController::model);
  engine::PositiveField(builder, "wheelRadius", &CarController::wheelRadius);
  engine::Field(builder, "maxSpeed", &CarController::maxSpeed);
  engine::Field(builder, "driverEye", &CarController::driverEye);
  engine::PositiveField(builder, "power", &CarController::power);
  engine::PositiveField(builder, "grip", &CarController::grip);
  engine::Field(builder, "headlights", &CarController::headlights);
  engine::Field(builder, "brakeLights", &CarController::brakeLights);
  engine::Field(builder, "reverseLights", &CarController::reverseLights);
  engine::Field(builder, "leftSignalLights", &CarController::leftSignalLights);
  engine::Field(builder, "rightSignalLights", &CarController::rightSignalLights);
  builder.Op("ToggleLeftSignal", &CarController::ToggleLeftSignal);
  builder.Op("ToggleRightSignal", &CarController::ToggleRightSignal);
  builder.Op("ToggleLights", &CarController::ToggleLights);
  builder.Op("SetLights", &CarController::SetLights);
  builder.Op("SetFrontSuspensionDistance", &CarController::SetFrontSuspensionDistance);
  builder.Op("SetRearSuspensionDistance", &CarController::SetRearSuspensionDistance);
  builder.Op("SetFrontCamber", &CarController::SetFrontCamber);
  builder.Op("SetRearCamber", &CarController::SetRearCamber);
}

}  // namespace vehicle
