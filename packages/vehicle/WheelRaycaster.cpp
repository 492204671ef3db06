#include "packages/vehicle/WheelRaycaster.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/PhysicsWorld.h"

namespace vehicle {

namespace {

// Where the segment from `a` to `b`, in a box's own frame, enters the box: the share of the
// way and the outward normal of the face it comes through. A segment starting inside enters
// nowhere.
bool EnterBox(const btVector3& a, const btVector3& b, const btVector3& half, btScalar& fraction,
              btVector3& normal) {
  const btVector3 way = b - a;
  btScalar enter = 0.0f;
  btScalar leave = 1.0f;
  int axis = -1;
  btScalar side = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(way[i]) < 1e-9f) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    btScalar near = (-half[i] - a[i]) / way[i];
    btScalar far = (half[i] - a[i]) / way[i];
    btScalar face = -1.0f;
    if (near > far) {
      std::swap(near, far);
      face = 1.0f;
    }
    if (near > enter) {
      enter = near;
      axis = i;
      side = face;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  if (axis < 0) return false;
  fraction = enter;
  normal = btVector3(0.0f, 0.0f, 0.0f);
  normal[axis] = side;
  return true;
}

// Boxes are what the road, the kerbs and the cars are made of; the wheels find them exactly.
// Bullet's own ray tests against a town-sized box now and then miss it altogether, and a wheel
// that loses the road for a step at speed sets the body bouncing on its springs.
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
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    // Shapes made of boxes alone are tested here; anything else is left to Bullet.
    return !TestBoxes(*object);
  }

  // The nearest box hit found by TestBoxes, if nearer than what Bullet found.
  bool BoxHitNearer() const {
    return boxObject_ != nullptr && (!hasHit() || boxFraction_ <= m_closestHitFraction);
  }
  mutable const btCollisionObject* boxObject_ = nullptr;
  mutable btScalar boxFraction_ = 1.0f;
  mutable btVector3 boxNormal_{0.0f, 1.0f, 0.0f};

 private:
  bool TestBoxes(const btCollisionObject& object) const {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      TestBox(object, object.getWorldTransform(), static_cast<const btBoxShape&>(*shape));
      return true;
    }
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
    const auto& compound = static_cast<const btCompoundShape&>(*shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    }
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      TestBox(object, object.getWorldTransform() * compound.getChildTransform(i),
              static_cast<const btBoxShape&>(*compound.getChildShape(i)));
    }
    return true;
  }
  void TestBox(const btCollisionObject& object, const btTransform& pose,
               const btBoxShape& box) const {
    const btTransform back = pose.inverse();
    btScalar fraction = 1.0f;
    btVector3 normal;
    if (!EnterBox(back * m_rayFromWorld, back * m_rayToWorld, box.getHalfExtentsWithMargin(),
                  fraction, normal)) {
      return;
    }
    if (boxObject_ != nullptr && fraction >= boxFraction_) return;
    boxObject_ = &object;
    boxFraction_ = fraction;
    boxNormal_ = pose.getBasis() * normal;
  }

  const btCollisionObject& chassis_;
};
}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
  GroundOnly ray(from, to, chassis_);
  world_.rayTest(from, to, ray);
  if (ray.BoxHitNearer()) {
    ray.m_collisionObject = ray.boxObject_;
    ray.m_closestHitFraction = ray.boxFraction_;
    ray.m_hitNormalWorld = ray.boxNormal_;
    ray.m_hitPointWorld = from.lerp(to, ray.boxFraction_);
  } else if (!ray.hasHit()) {
    return nullptr;
  }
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
