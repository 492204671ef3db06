#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class Rigidbody;

// What a ray cast met first.
struct RaycastHit {
  Collider* collider = nullptr;
  // The body the collider moves with, or nullptr for static scenery.
  Rigidbody* rigidbody = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0.0f;
};

// Whether a query reports trigger colliders as well as solid ones.
enum class QueryTriggers { Ignore, Collide };

}  // namespace engine
