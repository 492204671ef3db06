#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/BulletMath.h"
#include "engine/physics/SetterField.h"

namespace engine {

namespace {

// Bullet rounds box corners by a collision margin. A margin larger than a fifth of the
// thinnest half edge would bulge a thin board into a pillow, so thin boxes get a smaller one.
constexpr float kDefaultMargin = 0.04f;
constexpr float kMarginShare = 0.2f;
// Bullet cannot work with a box of zero extent; a flat box becomes a very thin one.
constexpr float kMinimumHalfExtent = 1e-4f;

}  // namespace

void BoxCollider::SetSize(Vec3 size) {
  for (float edge : {size.x, size.y, size.z}) {
    if (!std::isfinite(edge) || edge < 0.0f) {
      throw std::invalid_argument(Describe() + ": box size needs edges of 0 or more, got " +
                                  std::to_string(edge));
    }
  }
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 worldScale) const {
  return MakeBox(Vec3::Scale(size_, worldScale) * 0.5f);
}

std::unique_ptr<btBoxShape> BoxCollider::MakeBox(Vec3 halfExtents) {
  const Vec3 half{std::max(kMinimumHalfExtent, std::fabs(halfExtents.x)),
                  std::max(kMinimumHalfExtent, std::fabs(halfExtents.y)),
                  std::max(kMinimumHalfExtent, std::fabs(halfExtents.z))};
  auto shape = std::make_unique<btBoxShape>(ToBullet(half));
  const float thinnest = std::min({half.x, half.y, half.z});
  shape->setMargin(std::min(kDefaultMargin, thinnest * kMarginShare));
  return shape;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& builder) {
  builder.Inherit<Collider>();
  SetterField<BoxCollider, Vec3>::Add(builder, "size", &BoxCollider::SetSize, &BoxCollider::size);
}

}  // namespace engine
