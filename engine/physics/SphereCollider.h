#pragma once

#include "engine/physics/Collider.h"

class btSphereShape;

namespace engine {

// A ball of `radius` around `center`; an unevenly scaled object gets the largest scale axis.
class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  // Throws std::invalid_argument for a negative or non-finite radius and keeps the old one.
  void SetRadius(float radius);

  std::unique_ptr<btCollisionShape> MakeShape(Vec3 worldScale) const override;
  // A Bullet sphere of this radius (world units), also used by sphere queries.
  static std::unique_ptr<btSphereShape> MakeSphere(float radius);

  static void Reflect(TypeBuilder<SphereCollider>& builder);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
