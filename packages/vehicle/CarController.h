#pragma once

#include <array>
#include <limits>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/EventBinding.h"
#include "packages/vehicle/DriverInput.h"
#include "packages/vehicle/Drivetrain.h"
#include "packages/vehicle/KeyboardDriver.h"
#include "packages/vehicle/SteeringLimiter.h"
#include "packages/vehicle/TurnSignal.h"

class btDynamicsWorld;
class btRaycastVehicle;
class btRigidBody;

namespace engine {
class GameObject;
class Scene;
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace vehicle {

class VehicleStepAction;
class WheelRaycaster;

enum class Axle { Front, Rear };

// A drivable car: a rigid body (the Rigidbody on the same object) carried by four raycast
// wheels with springs, an engine with an automatic gearbox, brakes, a handbrake and a boost,
// steering that narrows with speed, turn signals and lamps.
//
// The wheel objects are set in the scene; each one's position there is the wheel's centre with
// the spring at its rest length, and the controller turns, spins, tilts and lifts it as the car
// drives. The physics runs on every physics step; while the controller is disabled it takes no
// input and the car rolls on by itself.
//
// Input comes from SetExternalInput while one is set (the autopilot), otherwise from the
// on-screen controls of the scene together with keyboard and gamepad; keys and pad drive only
// while some on-screen control set is on and not covered.
class CarController : public engine::Behaviour {
 public:
  static constexpr int kWheelCount = 4;  // front left, front right, rear left, rear right
  static constexpr float kMinSuspensionDistance = 0.05f;  // metres
  static constexpr float kMaxSuspensionDistance = 0.6f;
  static constexpr float kMaxCamber = 20.0f;  // degrees either way
  // The stock engine's peak power (kW) and the stock tyres' grip.
  static constexpr float kStockPower = 138.0f;
  static constexpr float kStockGrip = 2.4f;

  // Set in the scene.
  engine::Ref<engine::GameObject> frontLeftWheel;
  engine::Ref<engine::GameObject> frontRightWheel;
  engine::Ref<engine::GameObject> rearLeftWheel;
  engine::Ref<engine::GameObject> rearRightWheel;
  // The node holding the car's look (body, wheels, lamps). The controller slides it between
  // physics steps so the car is drawn moving smoothly; may be left empty.
  engine::Ref<engine::GameObject> model;
  float wheelRadius = 0.34f;
  float maxSpeed = 180.0f;  // km/h; the engine stops pulling above it
  // The driver's eyes in the car's frame, where the cockpit view sits: under the roof and
  // high enough to see the road over the wheel and the bonnet, so it differs from car to car.
  engine::Vec3 driverEye{-0.35f, 1.0f, 0.05f};
  // The engine's peak power in kW: the stock engine's torque, scaled to it, reaches the wheels.
  float power = kStockPower;
  // How hard the tyres hold the road before they slide (the share of the load they can push).
  float grip = kStockGrip;
  // Lamp groups, shown while lit; any may be left empty.
  engine::Ref<engine::GameObject> headlights;
  engine::Ref<engine::GameObject> brakeLights;
  engine::Ref<engine::GameObject> reverseLights;
  engine::Ref<engine::GameObject> leftSignalLights;
  engine::Ref<engine::GameObject> rightSignalLights;

  CarController();
  ~CarController() override;

  // The car the player drives in a scene: the active controller on an object tagged "Player",
  // else the first active controller; nullptr when there is none.
  static CarController* ActivePlayer(const engine::Scene& scene);

  // km/h: the body's speed in any direction × 3.6.
  float CurrentSpeed() const;
  // m/s along the car's nose, negative when backing up.
  float ForwardSpeed() const;
  int CurrentGear() const { return drivetrain_.gearbox().gear(); }
  float EngineRpm() const { return lastDrive_.engineRpm; }
  // Degrees, positive to the right.
  float SteerAngle() const { return steering_.angle(); }

  // The autopilot's way in: this input replaces every other source until cleared.
  void SetExternalInput(const DriverInput& input);
  void ClearExternalInput() { hasExternalInput_ = false; }
  bool HasExternalInput() const { return hasExternalInput_; }
  // What the car used on the last physics step (nothing pressed while disabled).
  const DriverInput& AppliedInput() const { return applied_; }

  // Spring length of an axle's wheels at rest, in metres. Longer springs lift the car. Values
  // outside kMinSuspensionDistance..kMaxSuspensionDistance, or not numbers, throw
  // std::invalid_argument and change nothing.
  float SuspensionDistance(Axle axle) const { return suspension_[Index(axle)]; }
  void SetSuspensionDistance(Axle axle, float metres);
  // Tilt of an axle's wheels in degrees: negative leans their tops in towards the car. Limited
  // to ±kMaxCamber like the suspension above. Camber is a look: it tilts the wheels as drawn.
  float Camber(Axle axle) const { return camber_[Index(axle)]; }
  void SetCamber(Axle axle, float degrees);
  void SetFrontSuspensionDistance(float metres) { SetSuspensionDistance(Axle::Front, metres); }
  void SetRearSuspensionDistance(float metres) { SetSuspensionDistance(Axle::Rear, metres); }
  void SetFrontCamber(float degrees) { SetCamber(Axle::Front, degrees); }
  void SetRearCamber(float degrees) { SetCamber(Axle::Rear, degrees); }

  // A wheel by index (0 front left, 1 front right, 2 rear left, 3 rear right).
  bool WheelTouchesGround(int wheel) const;
  // The spring's rest length the physics uses for the wheel right now.
  float WheelRestLength(int wheel) const;
  engine::GameObject* WheelObject(int wheel) const;

  // Like a stalk: switching one side on switches the other off.
  void ToggleSignal(Side side);
  bool SignalOn(Side side) const { return Signal(side).IsOn(); }
  void SetSignal(Side side, bool on) { Signal(side).SetOn(on); }
  bool SignalLampLit(Side side) const { return Signal(side).LampLit(); }
  // Raised when a signal cancels itself after a turn, for whatever shows it on screen.
  engine::Event<Side> onSignalCancelled;
  // Something that judges the signals (a check that reads them as the car leaves its zone,
  // which can be partway round the corner) keeps them from cancelling themselves until it lets
  // go. Holds count, so overlapping ones each let go for themselves.
  void HoldSignals() { ++signalHolds_; }
  void ReleaseSignals() {
    if (signalHolds_ > 0) --signalHolds_;
  }
  void ToggleLeftSignal() { ToggleSignal(Side::Left); }
  void ToggleRightSignal() { ToggleSignal(Side::Right); }

  bool LightsOn() const { return lightsOn_; }
  void SetLights(bool on) { lightsOn_ = on; }
  void ToggleLights() { lightsOn_ = !lightsOn_; }

  // Where the car is drawn this frame: between the last two physics steps, at the share of the
  // next step that has already passed. What a following camera should look at.
  engine::Vec3 DrawnPosition() const { return drawnPosition_; }
  engine::Quat DrawnRotation() const { return drawnRotation_; }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // One physics step, called from inside Bullet's step after the bodies have moved.
  void PhysicsStep(btDynamicsWorld& world, float seconds);

  static void Reflect(engine::TypeBuilder<CarController>& builder);

 private:
  static int Index(Axle axle) { return axle == Axle::Front ? 0 : 1; }
  static bool IsFront(int wheel) { return wheel < 2; }
  static bool IsLeft(int wheel) { return wheel % 2 == 0; }
  TurnSignal& Signal(Side side) { return side == Side::Left ? leftSignal_ : rightSignal_; }
  const TurnSignal& Signal(Side side) const {
    return side == Side::Left ? leftSignal_ : rightSignal_;
  }

  engine::Rigidbody* Body();
  void Step(btDynamicsWorld& world, float seconds);
  bool EnsureVehicle(btDynamicsWorld& world, btRigidBody& chassis);
  void ApplySuspension(int wheel);
  DriverInput ReadInput(float seconds);
  void ApplyDrive(const DriveOutput& drive, const DriverInput& input, float seconds);
  void ApplyResistance(btRigidBody& chassis, float seconds);
  void TakeGravity(btDynamicsWorld& world, btRigidBody& chassis, bool useGravity, float seconds);
  void FollowTurnForSignals();
  void UpdateLamps(float seconds);
  void UpdateWheelObjects();
  void RemoveFromWorld();

  std::array<engine::Ref<engine::GameObject>, kWheelCount> WheelRefs() const;

  engine::Ref<engine::Rigidbody> body_;
  engine::PhysicsWorld* world_ = nullptr;
  std::unique_ptr<VehicleStepAction> action_;
  std::unique_ptr<WheelRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  const btRigidBody* chassis_ = nullptr;
  // The next step's gravity is already in the body's speed (see TakeGravity).
  bool gravityTaken_ = false;

  // Each wheel's centre at rest as the scene placed it, in the car's frame, and where its
  // spring is fixed to the body.
  std::array<engine::Vec3, kWheelCount> designCentre_{};
  std::array<engine::Vec3, kWheelCount> mount_{};
  std::array<float, 2> suspension_{0.2f, 0.2f};
  std::array<float, 2> camber_{0.0f, 0.0f};
  // The spring lengths the scene's wheel positions were placed with.
  std::array<float, 2> designSuspension_{0.2f, 0.2f};
  bool designRead_ = false;

  Drivetrain drivetrain_;
  SteeringLimiter steering_;
  KeyboardDriver keyboard_;
  DriveOutput lastDrive_;
  DriverInput external_;
  DriverInput applied_;
  bool hasExternalInput_ = false;

  // The car's pose before the latest physics step, and where it is drawn.
  engine::Vec3 stepFromPosition_;
  engine::Quat stepFromRotation_;
  bool stepped_ = false;
  engine::Vec3 drawnPosition_;
  engine::Quat drawnRotation_;

  TurnSignal leftSignal_;
  TurnSignal rightSignal_;
  // Degrees, positive to the right, at the last physics step; NaN before the first.
  float lastHeading_ = std::numeric_limits<float>::quiet_NaN();
  int signalHolds_ = 0;
  bool lightsOn_ = false;
};

}  // namespace vehicle
