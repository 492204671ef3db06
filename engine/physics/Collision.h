#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What OnCollisionEnter receives: the other side of a new contact between solid colliders.
struct Collision {
  // The collider that was hit (the other one, seen from the receiver).
  Collider& collider;
  // How fast the other side moved relative to the receiver, just before the contact (m/s).
  Vec3 relativeVelocity;
  // A point of the contact and the contact normal pointing from the other side towards the
  // receiver, both in world coordinates.
  Vec3 point;
  Vec3 normal;

  GameObject& gameObject() const;
  Transform& transform() const;
  // The body the other collider moves with, or nullptr for static scenery.
  Rigidbody* rigidbody() const;
};

}  // namespace engine
