#include "packages/vehicle/WheelRaycaster.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/PhysicsWorld.h"

namespace vehicle {

namespace {
class GroundOnly : public btCollisionWorld::ClosestRayResultCallback {
 public:
  GroundOnly(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
      : ClosestRayResultCallback(from, to), chassis_(chassis) {
    m_collisionFilterGroup = engine::PhysicsWorld::kQueryGroup;
    m_collisionFilterMask = engine::PhysicsWorld::kSolidGroups;
    // Bullet's default ray test against a convex shape loses precision on big shapes: against
    // a town-sized ground box it misses the road or finds it centimetres off. The GJK cast
    // stays exact at any size.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == &chassis_ || !object->hasContactResponse()) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }

 private:
  const btCollisionObject& chassis_;
};
}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
  GroundOnly ray(from, to, chassis_);
  world_.rayTest(from, to, ray);
  if (!ray.hasHit()) return nullptr;
  // Static scenery may be a bare collision object; the wheel's friction wants a body to push
  // against, and Bullet's immovable stand-in does for anything that does not move.
  const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
  if (body == nullptr) body = &btTypedConstraint::getFixedBody();
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  result.m_distFraction = ray.m_closestHitFraction;
  return const_cast<btRigidBody*>(body);
}

}  // namespace vehicle
