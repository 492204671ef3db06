#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

enum class ForceMode {
  Force,           // newtons, spread over the next step
  Acceleration,    // metres per second squared, whatever the mass
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

// Makes its object (and the colliders on it and its children) move under physics. The body
// reads its pose from the transform whenever code has moved it and writes the simulated pose
// back after each step. A kinematic body ignores forces and gravity and goes exactly where its
// transform is put. A Rigidbody cannot be disabled; deactivate its object instead.
class Rigidbody final : public Component {
 public:
  float mass() const { return mass_; }
  // Throws std::invalid_argument unless mass > 0 (and finite); the old mass stays.
  void SetMass(float mass);

  // Velocity lost per step: v *= 1 / (1 + drag * step). 0 keeps every bit of it.
  float drag() const { return drag_; }
  // Throws std::invalid_argument for a negative or non-finite drag; the old drag stays.
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);

  bool isKinematic() const { return isKinematic_; }
  // Making a body kinematic stops it dead; making it dynamic again starts it at rest.
  void SetIsKinematic(bool isKinematic);

  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);

  // Locks the body's orientation against collisions and torques; code may still turn it.
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freezeRotation);

  // Metres per second, world frame. A kinematic body reports the speed code moved it at.
  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  // Radians per second about world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 angularVelocity);
  // The world velocity of a point fixed to the body (a wheel contact, a bumper corner).
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  // Ignored by kinematic bodies, as forces do not move them.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  // Teleports the object; the body follows on the next step (kinematic bodies get the speed
  // of that move, so they push what they meet).
  void MovePosition(Vec3 position);

  bool IsSleeping() const;
  void WakeUp();

  // Bullet's body while the object is active, for code that builds on Bullet directly (the
  // vehicle's raycast wheels). It is replaced whenever the object is re-activated.
  btRigidBody* BulletBody() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Rigidbody>& builder);

 protected:
  bool CanBeDisabled() const override { return false; }

 private:
  friend class PhysicsWorld;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool freezeRotation_ = false;
  // Kept while the body is out of the world, so it starts with what code set.
  Vec3 velocity_;
  Vec3 angularVelocity_;
  PhysicsWorld* world_ = nullptr;
  btRigidBody* body_ = nullptr;
};

}  // namespace engine
