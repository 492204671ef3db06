/*
 * Turns a radius and the object's world scale into a Bullet sphere, with the radius checked on
 * entry and floored when the shape is built.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/SetterField.h"

namespace engine {

namespace {

// SetRadius accepts 0 and a scale can be 0, so this floor keeps the Bullet sphere from vanishing.
constexpr float kMinimumRadius = 1e-4f;

}  // namespace

void SphereCollider::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0.0f) {
    throw std::invalid_argument(Describe() + ": sphere radius needs to be 0 or more, got " +
                                std::to_string(radius));
  }
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 worldScale) const {
  // Absolute values let mirrored axes count by size: radius 0.5 at scale (1, -3, 2) gives 0.5 * 3
  // = 1.5.
  const float scale =
      std::max({std::fabs(worldScale.x), std::fabs(worldScale.y), std::fabs(worldScale.z)});
  return MakeSphere(radius_ * scale);
}

std::unique_ptr<btSphereShape> SphereCollider::MakeSphere(float radius) {
  return std::make_unique<btSphereShape>(std::max(kMinimumRadius, std::fabs(radius)));
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& builder) {
  builder.Inherit<Collider>();
  SetterField<SphereCollider, float>::Add(builder, "radius", &SphereCollider::SetRadius,
                                          &SphereCollider::radius);
}

}  // namespace engine
