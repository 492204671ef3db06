#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A shape on a scene object. Solid colliders block bodies; triggers only report who is
// inside them. A collider under a Rigidbody (on its object or any child) moves with that body;
// one without a body in its parent chain is static scenery. Disabling the collider or
// deactivating its object takes it out of the world at once.
class Collider : public Component {
 public:
  // The shape's centre in the object's local frame.
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);

  // The body this collider moves with, or nullptr for a static collider or one not in a world.
  Rigidbody* attachedRigidbody() const { return attachedRigidbody_; }

  // Whether the collider is part of its scene's physics world right now.
  bool IsInWorld() const { return world_ != nullptr; }

  // Bullet's shape for this collider at the given world scale of its object.
  virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 worldScale) const = 0;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Collider>& builder);

 protected:
  Collider() = default;
  // Shape settings changed: a collider in the world is rebuilt with them at once.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  Vec3 center_;
  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;
  Rigidbody* attachedRigidbody_ = nullptr;
};

}  // namespace engine
