/*
 * Registers the rigid body and the box and sphere colliders as component types in one call; plain
 * Collider is not registered here.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents() {
  RegisterComponent<Rigidbody>();
  RegisterComponent<BoxCollider>();
  RegisterComponent<SphereCollider>();
}

}  // namespace engine
