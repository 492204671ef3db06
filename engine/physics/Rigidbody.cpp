/*
 * Keeps a body's settings on the component and hands them to physics by two routes. Mass, the
 * kinematic switch, gravity and the rotation lock are stored, then world_ is asked to refresh the
 * body; velocities, forces and torques go straight to the Bullet body in body_. Both pointers
 * start null, and each use checks for that: settings are then just stored, velocities wait in
 * velocity_ and angularVelocity_, and forces and torques are dropped. Enabling joins the scene's
 * PhysicsWorld and disabling leaves it.
 */
#include "engine/physics/Rigidbody.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SetterField.h"

namespace engine {

namespace {

// The finite test is needed beside the sign test because NaN < 0 is false, so NaN would otherwise
// pass.
void RequireAtLeastZero(const Rigidbody& body, const char* what, float value) {
  if (!std::isfinite(value) || value < 0.0f) {
    throw std::invalid_argument(body.Describe() + ": " + what + " needs to be 0 or more, got " +
                                std::to_string(value));
  }
}

}  // namespace

void Rigidbody::SetMass(float mass) {
  // Zero is refused here, unlike for drag, because Bullet treats a body of mass 0 as static.
  if (!std::isfinite(mass) || mass <= 0.0f) {
    throw std::invalid_argument(Describe() + ": mass needs to be more than 0, got " +
                                std::to_string(mass));
  }
  mass_ = mass;
  if (world_ != nullptr) world_->RefreshBody(*this);
}

void Rigidbody::SetDrag(float drag) {
  RequireAtLeastZero(*this, "drag", drag);
  // Only stored, with no refresh of the body: drag is applied as part of each world step.
  drag_ = drag;
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  RequireAtLeastZero(*this, "angular drag", angularDrag);
  angularDrag_ = angularDrag;
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
  // Setting the same value again must return here, or it would wipe the body's velocity below.
  if (isKinematic_ == isKinematic) return;
  isKinematic_ = isKinematic;
  // Both copies are cleared, the stored one and Bullet's, so velocity() reads zero whether or not
  // body_ exists.
  velocity_ = Vec3::Zero();
  angularVelocity_ = Vec3::Zero();
  if (body_ != nullptr) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  }
  if (world_ != nullptr) world_->RefreshBody(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  if (world_ != nullptr) world_->RefreshBody(*this);
}

void Rigidbody::SetFreezeRotation(bool freezeRotation) {
  if (freezeRotation_ == freezeRotation) return;
  freezeRotation_ = freezeRotation;
  if (world_ != nullptr) world_->RefreshBody(*this);
}

Vec3 Rigidbody::velocity() const {
  return body_ ? FromBullet(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  if (isKinematic_) return;
  if (body_ == nullptr) {
    velocity_ = velocity;
    return;
  }
  body_->setLinearVelocity(ToBullet(velocity));
  // Bullet does not wake a sleeping body when its velocity is set, and a sleeping body is not
  // moved, so it is woken explicitly.
  body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return body_ ? FromBullet(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 angularVelocity) {
  if (isKinematic_) return;
  if (body_ == nullptr) {
    angularVelocity_ = angularVelocity;
    return;
  }
  body_->setAngularVelocity(ToBullet(angularVelocity));
  body_->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  if (body_ == nullptr) return velocity_;
  // Bullet wants the offset from the centre of mass, in world axes, and returns linear velocity
  // plus spin cross offset. A body at rest but spinning at 2 rad/s about y gives a point 3 m along
  // x a speed of 6 m/s.
  return FromBullet(
      body_->getVelocityInLocalPoint(ToBullet(worldPoint) - body_->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic_ || body_ == nullptr) return;
  const btVector3 value = ToBullet(force);
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(value);
      break;
    case ForceMode::Acceleration:
      // Bullet divides force by mass when it steps, so multiplying here cancels that: an
      // acceleration of 2 on a mass of 4 becomes a force of 8, and 8 / 4 is 2 again.
      body_->applyCentralForce(value * mass_);
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(value);
      break;
    case ForceMode::VelocityChange:
      body_->setLinearVelocity(body_->getLinearVelocity() + value);
      break;
  }
  body_->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  // The rotation lock has to be tested here because two of the modes below write the angular
  // velocity directly, which Bullet's own angular factor does not filter.
  if (isKinematic_ || body_ == nullptr || freezeRotation_) return;
  const btVector3 value = ToBullet(torque);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(value);
      break;
    case ForceMode::Acceleration:
      // Angular acceleration regardless of the body's inertia, over the coming step.
      body_->setAngularVelocity(body_->getAngularVelocity() + value * Time::FixedDeltaTime());
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(value);
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + value);
      break;
  }
  body_->activate(true);
}

void Rigidbody::MovePosition(Vec3 position) {
  transform().SetPosition(position);
}

bool Rigidbody::IsSleeping() const {
  // An object without a Bullet body counts as not sleeping.
  return body_ != nullptr && !body_->isActive();
}

void Rigidbody::WakeUp() {
  if (body_ != nullptr) body_->activate(true);
}

void Rigidbody::OnEnable() {
  scene().Service<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_ != nullptr) world_->RemoveBody(*this);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& builder) {
  using FloatField = SetterField<Rigidbody, float>;
  using BoolField = SetterField<Rigidbody, bool>;
  // Scene data passes through the same setters as code, so a refused value fails the load. The
  // setters' null checks let them run on a component that is not in a world.
  FloatField::Add(builder, "mass", &Rigidbody::SetMass, &Rigidbody::mass);
  FloatField::Add(builder, "drag", &Rigidbody::SetDrag, &Rigidbody::drag);
  FloatField::Add(builder, "angularDrag", &Rigidbody::SetAngularDrag, &Rigidbody::angularDrag);
  BoolField::Add(builder, "isKinematic", &Rigidbody::SetIsKinematic, &Rigidbody::isKinematic);
  BoolField::Add(builder, "useGravity", &Rigidbody::SetUseGravity, &Rigidbody::useGravity);
  BoolField::Add(builder, "freezeRotation", &Rigidbody::SetFreezeRotation,
                 &Rigidbody::freezeRotation);
  builder.Op("SetMass", &Rigidbody::SetMass)
      .Op("SetDrag", &Rigidbody::SetDrag)
      .Op("SetAngularDrag", &Rigidbody::SetAngularDrag)
      .Op("SetIsKinematic", &Rigidbody::SetIsKinematic)
      .Op("SetUseGravity", &Rigidbody::SetUseGravity)
      .Op("SetFreezeRotation", &Rigidbody::SetFreezeRotation)
      .Op("WakeUp", &Rigidbody::WakeUp);
}

}  // namespace engine
