#pragma once

#include "engine/physics/Collider.h"

class btBoxShape;

namespace engine {

// A box of `size` (full edge lengths, in the object's local units) around `center`.
class BoxCollider final : public Collider {
 public:
  Vec3 size() const { return size_; }
  // Throws std::invalid_argument for a negative or non-finite edge and keeps the old size.
  void SetSize(Vec3 size);

  std::unique_ptr<btCollisionShape> MakeShape(Vec3 worldScale) const override;
  // A Bullet box of these half extents (world units), also used by box queries.
  static std::unique_ptr<btBoxShape> MakeBox(Vec3 halfExtents);

  static void Reflect(TypeBuilder<BoxCollider>& builder);

 private:
  Vec3 size_ = Vec3::One();
};

}  // namespace engine
