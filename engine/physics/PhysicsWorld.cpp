#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Pose.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// What a Bullet object's user pointer points at.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

constexpr float kGravity = -9.81f;
// Solid shapes closer than this count as touching: resting contacts hover at a tiny
// separation that Bullet keeps in the manifold.
constexpr float kTouchDistance = 0.01f;
// A kinematic body moved further than this in one step was placed, not driven: it arrives
// without the speed such a jump would give it.
constexpr float kTeleportDistance = 5.0f;
// Rays of unlimited length still need an end point.
constexpr float kLongestRay = 1.0e5f;

// Which groups each group meets. Static scenery meets only what moves; triggers without a body
// never meet static scenery (a zone would report the ground it lies on) nor each other;
// kinematic bodies neither meet static scenery nor each other, as nothing would respond.
int MaskFor(int group) {
  using W = PhysicsWorld;
  switch (group) {
    case W::kStaticGroup:
      return W::kQueryGroup | W::kDynamicGroup | W::kBodyTriggerGroup;
    case W::kDynamicGroup:
      return W::kQueryGroup | W::kStaticGroup | W::kDynamicGroup | W::kKinematicGroup |
             W::kStaticTriggerGroup | W::kBodyTriggerGroup;
    case W::kKinematicGroup:
      return W::kQueryGroup | W::kDynamicGroup | W::kStaticTriggerGroup | W::kBodyTriggerGroup;
    case W::kStaticTriggerGroup:
      return W::kQueryGroup | W::kDynamicGroup | W::kKinematicGroup | W::kBodyTriggerGroup;
    default:  // a trigger riding on a body
      return W::kQueryGroup | W::kStaticGroup | W::kDynamicGroup | W::kKinematicGroup |
             W::kStaticTriggerGroup | W::kBodyTriggerGroup;
  }
}

bool Accepts(const Collider* collider, uint32_t layerMask, QueryTriggers triggers) {
  return collider != nullptr && collider->IsActiveAndEnabled() &&
         Layers::InMask(collider->gameObject().layer(), layerMask) &&
         (triggers == QueryTriggers::Collide || !collider->isTrigger());
}

bool IsOurs(const btCollisionObject& object) {
  return object.getUserIndex() == kColliderObject || object.getUserIndex() == kBodyObject;
}

// The closest accepted hit along a ray. A body's colliders share one Bullet object, so the
// layer and trigger tests run per hit shape rather than per object.
class RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask,
              QueryTriggers triggers)
      : ClosestRayResultCallback(from, to), layerMask_(layerMask), triggers_(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return IsOurs(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = PhysicsWorld::ColliderOf(*result.m_collisionObject, child);
    if (!Accepts(collider, layerMask_, triggers_)) return m_closestHitFraction;
    hit = collider;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  Collider* hit = nullptr;

 private:
  uint32_t layerMask_;
  QueryTriggers triggers_;
};

// Every accepted collider that a probe shape touches.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const btCollisionObject& probe, uint32_t layerMask, QueryTriggers triggers)
      : probe_(probe), layerMask_(layerMask), triggers_(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return IsOurs(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                           int firstIndex, const btCollisionObjectWrapper* second, int,
                           int secondIndex) override {
    if (point.getDistance() > 0.0f) return 0.0f;
    const bool firstIsProbe = first->getCollisionObject() == &probe_;
    const btCollisionObject& object = *(firstIsProbe ? second : first)->getCollisionObject();
    Collider* collider = PhysicsWorld::ColliderOf(object, firstIsProbe ? secondIndex : firstIndex);
    if (Accepts(collider, layerMask_, triggers_) &&
        std::find(found.begin(), found.end(), collider) == found.end()) {
      found.push_back(collider);
    }
    return 0.0f;
  }

  std::vector<Collider*> found;

 private:
  const btCollisionObject& probe_;
  uint32_t layerMask_;
  QueryTriggers triggers_;
};

// Bullet sets aside room for 4096 contacts and 4096 pair algorithms in every world, about 4 MiB,
// where the busiest level has a dozen pairs of bodies near each other at once; past its pools
// Bullet takes what more it needs from the heap, so only the memory changes, never what collides.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

// A body and the Bullet objects that carry it. Its solid colliders are the children of one
// compound shape; its triggers are separate objects that follow their own transforms.
struct PhysicsWorld::BodyRecord {
  Rigidbody* rigidbody = nullptr;
  // The body's object and transform, at hand for the per-step sync.
  const GameObject* object = nullptr;
  const Transform* transform = nullptr;
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btRigidBody> body;
  // Indexed like the compound's children.
  std::vector<ColliderRecord*> solids;
  std::vector<ColliderRecord*> triggers;
  // The transform's pose as last pushed into Bullet or written back from it.
  Pose pose;
  Vec3 velocityBeforeStep;
  size_t order = 0;
};

// A collider in the world: either a child of its body's compound shape, or (static scenery and
// every trigger) a Bullet object of its own.
struct PhysicsWorld::ColliderRecord {
  Collider* collider = nullptr;
  BodyRecord* body = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  int child = -1;
  // For an object of its own: its place in watched_.
  size_t watch = 0;
};

// Bullet's pair filter plus one rule of ours: a body's own triggers never meet the body.
class PhysicsWorld::PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
      return false;
    }
    const BodyRecord* bodyA = BodyOf(*static_cast<const btCollisionObject*>(a->m_clientObject));
    return bodyA == nullptr ||
           bodyA != BodyOf(*static_cast<const btCollisionObject*>(b->m_clientObject));
  }

 private:
  static const BodyRecord* BodyOf(const btCollisionObject& object) {
    if (object.getUserIndex() == kBodyObject) {
      return static_cast<const BodyRecord*>(object.getUserPointer());
    }
    if (object.getUserIndex() == kColliderObject) {
      return static_cast<const ColliderRecord*>(object.getUserPointer())->body;
    }
    return nullptr;
  }
};

PhysicsWorld::PhysicsWorld(Scene& /*scene*/)
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())),
      filter_(std::make_unique<PairFilter>()) {
  world_->setGravity(btVector3(0.0f, kGravity, 0.0f));
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Scenery does not move on its own; we refresh the bounds of what code moves.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Components leave the world before the scene drops its services; whatever is left (a
  // component that outlived its scene) only loses its Bullet objects here.
  for (auto& [collider, record] : colliders_) {
    if (record->object) world_->removeCollisionObject(record->object.get());
  }
  for (auto& [rigidbody, record] : bodies_) world_->removeRigidBody(record->body.get());
  world_.reset();
}

Vec3 PhysicsWorld::gravity() const {
  return FromBullet(world_->getGravity());
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
  world_->setGravity(ToBullet(gravity));
  // Bullet only passes the new gravity to awake bodies.
  for (BodyRecord* record : bodyOrder_) {
    const Rigidbody& rigidbody = *record->rigidbody;
    if (rigidbody.isKinematic() || !rigidbody.useGravity()) continue;
    record->body->setGravity(ToBullet(gravity));
    record->body->activate(true);
  }
}

// ---- Membership ----

Rigidbody* PhysicsWorld::NearestBodyFor(const Collider& collider) const {
  for (const GameObject* object = &collider.gameObject(); object != nullptr;
       object = object->parent()) {
    auto* rigidbody = object->GetComponent<Rigidbody>();
    if (rigidbody != nullptr && bodies_.contains(rigidbody)) return rigidbody;
  }
  return nullptr;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (colliders_.contains(&collider)) return;
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  ColliderRecord& added = *record;
  colliders_.emplace(&collider, std::move(record));
  collider.world_ = this;
  Rigidbody* rigidbody = NearestBodyFor(collider);
  Attach(added, rigidbody ? bodies_.at(rigidbody).get() : nullptr);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  auto found = colliders_.find(&collider);
  if (found == colliders_.end()) return;
  contacts_.Forget(collider);
  Detach(*found->second);
  collider.world_ = nullptr;
  colliders_.erase(found);
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
  auto found = colliders_.find(&collider);
  if (found == colliders_.end()) return;
  BodyRecord* body = found->second->body;
  Detach(*found->second);
  Attach(*found->second, body);
}

void PhysicsWorld::Attach(ColliderRecord& record, BodyRecord* body) {
  Collider& collider = *record.collider;
  const Pose pose = Pose::Of(collider.transform());
  const Vec3 center = pose.TransformPoint(collider.center());
  record.shape = collider.MakeShape(pose.scale);
  record.body = body;
  collider.attachedRigidbody_ = body ? body->rigidbody : nullptr;

  if (body != nullptr && !collider.isTrigger()) {
    const Pose bodyPose = Pose::Of(body->rigidbody->transform());
    const Quat toBody = bodyPose.rotation.Inverse();
    record.child = body->shape->getNumChildShapes();
    body->shape->addChildShape(
        ToBullet(toBody * (center - bodyPose.position), toBody * pose.rotation),
        record.shape.get());
    body->solids.push_back(&record);
    UpdateMass(*body);
    return;
  }

  record.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *record.object;
  object.setCollisionShape(record.shape.get());
  object.setWorldTransform(ToBullet(center, pose.rotation));
  object.setUserPointer(&record);
  object.setUserIndex(kColliderObject);
  int group = kStaticGroup;
  if (collider.isTrigger()) {
    object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_STATIC_OBJECT);
    group = body != nullptr ? kBodyTriggerGroup : kStaticTriggerGroup;
    if (body != nullptr) body->triggers.push_back(&record);
  } else {
    object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Scenery sleeps, so bodies resting on it can sleep too; a trigger stays awake and keeps
    // checking whoever sleeps inside it.
    object.setActivationState(ISLAND_SLEEPING);
  }
  world_->addCollisionObject(&object, group, MaskFor(group));
  record.watch = watched_.size();
  // A trigger riding on a body moves whenever the body does, so it is followed on every step.
  const bool rides = body != nullptr;
  watched_.push_back(
      {&collider.gameObject().transform(), &collider.gameObject(), &record, pose, rides, 0});
  if (rides) ++movingCount_;
}

void PhysicsWorld::Detach(ColliderRecord& record) {
  if (record.object) {
    world_->removeCollisionObject(record.object.get());
    record.object.reset();
    if (watched_[record.watch].everyStep) --movingCount_;
    watched_[record.watch] = watched_.back();
    watched_[record.watch].record->watch = record.watch;
    watched_.pop_back();
  }
  if (BodyRecord* body = record.body) {
    if (record.child >= 0) {
      // Bullet moves the last child into the freed slot; the index mirrors it.
      body->shape->removeChildShapeByIndex(record.child);
      ColliderRecord* last = body->solids.back();
      body->solids[record.child] = last;
      last->child = record.child;
      body->solids.pop_back();
      UpdateMass(*body);
    } else {
      std::erase(body->triggers, &record);
    }
  }
  record.child = -1;
  record.body = nullptr;
  record.collider->attachedRigidbody_ = nullptr;
  record.shape.reset();
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
  if (bodies_.contains(&rigidbody)) return;
  auto record = std::make_unique<BodyRecord>();
  BodyRecord& added = *record;
  added.rigidbody = &rigidbody;
  added.object = &rigidbody.gameObject();
  added.transform = &rigidbody.gameObject().transform();
  added.shape = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, added.shape.get());
  added.body = std::make_unique<btRigidBody>(info);
  added.pose = Pose::Of(rigidbody.transform());
  const btTransform start = ToBullet(added.pose.position, added.pose.rotation);
  added.body->setWorldTransform(start);
  added.body->setInterpolationWorldTransform(start);
  added.body->setUserPointer(&added);
  added.body->setUserIndex(kBodyObject);
  bodies_.emplace(&rigidbody, std::move(record));
  added.order = bodyOrder_.size();
  bodyOrder_.push_back(&added);
  rigidbody.world_ = this;
  rigidbody.body_ = added.body.get();
  AddBodyToBullet(added);
  if (!rigidbody.isKinematic()) {
    added.body->setLinearVelocity(ToBullet(rigidbody.velocity_));
    added.body->setAngularVelocity(ToBullet(rigidbody.angularVelocity_));
  }

  // Colliders already in the world that now belong to this body move onto it.
  for (Collider* collider : rigidbody.gameObject().GetComponentsInChildren<Collider>()) {
    auto found = colliders_.find(collider);
    if (found == colliders_.end() || found->second->body == &added) continue;
    if (NearestBodyFor(*collider) != &rigidbody) continue;
    Detach(*found->second);
    Attach(*found->second, &added);
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
  auto found = bodies_.find(&rigidbody);
  if (found == bodies_.end()) return;
  std::unique_ptr<BodyRecord> record = std::move(found->second);
  bodies_.erase(found);
  BodyRecord* last = bodyOrder_.back();
  bodyOrder_[record->order] = last;
  last->order = record->order;
  bodyOrder_.pop_back();

  rigidbody.velocity_ = FromBullet(record->body->getLinearVelocity());
  rigidbody.angularVelocity_ = FromBullet(record->body->getAngularVelocity());
  std::vector<ColliderRecord*> carried = record->solids;
  carried.insert(carried.end(), record->triggers.begin(), record->triggers.end());
  for (ColliderRecord* collider : carried) Detach(*collider);
  world_->removeRigidBody(record->body.get());
  rigidbody.world_ = nullptr;
  rigidbody.body_ = nullptr;

  // Colliders that stay active become part of the next body up, or static scenery; those
  // going down with the body leave the world now.
  for (ColliderRecord* collider : carried) {
    if (collider->collider->IsActiveAndEnabled()) {
      Rigidbody* next = NearestBodyFor(*collider->collider);
      Attach(*collider, next ? bodies_.at(next).get() : nullptr);
    } else {
      RemoveCollider(*collider->collider);
    }
  }
}

void PhysicsWorld::RefreshBody(Rigidbody& rigidbody) {
  auto found = bodies_.find(&rigidbody);
  if (found == bodies_.end()) return;
  // Re-adding the body puts it in the filter group its new settings call for.
  world_->removeRigidBody(found->second->body.get());
  AddBodyToBullet(*found->second);
}

void PhysicsWorld::AddBodyToBullet(BodyRecord& record) {
  const Rigidbody& rigidbody = *record.rigidbody;
  btRigidBody& body = *record.body;
  int flags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  if (rigidbody.isKinematic() || !rigidbody.useGravity()) flags |= BT_DISABLE_WORLD_GRAVITY;
  body.setFlags(flags);
  int collisionFlags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rigidbody.isKinematic()) collisionFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(collisionFlags);
  // Drag is ours (see Rigidbody::drag); Bullet's own damping formula differs.
  body.setDamping(0.0f, 0.0f);
  body.setAngularFactor(rigidbody.freezeRotation() ? 0.0f : 1.0f);
  UpdateMass(record);
  if (rigidbody.isKinematic()) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
  }
  const int group = rigidbody.isKinematic() ? kKinematicGroup : kDynamicGroup;
  world_->addRigidBody(&body, group, MaskFor(group));
  body.setGravity(rigidbody.useGravity() && !rigidbody.isKinematic() ? world_->getGravity()
                                                                     : btVector3(0, 0, 0));
}

void PhysicsWorld::UpdateMass(BodyRecord& record) {
  btRigidBody& body = *record.body;
  if (record.rigidbody->isKinematic()) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    const float mass = record.rigidbody->mass();
    if (record.shape->getNumChildShapes() > 0) record.shape->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  body.updateInertiaTensor();
  if (body.getBroadphaseHandle() != nullptr) world_->updateSingleAabb(&body);
}

// ---- The step ----

void PhysicsWorld::Step(double step) {
  ++stepCount_;
  PushBodies(step);
  PushScenery();
  world_->stepSimulation(static_cast<btScalar>(step), 0);
  PullTransforms();
  CollectContacts();
  SendEvents();
}

void PhysicsWorld::PushBodies(double step) {
  for (BodyRecord* record : bodyOrder_) {
    const Rigidbody& rigidbody = *record->rigidbody;
    btRigidBody& body = *record->body;
    const Pose now = Pose::Of(*record->transform, *record->object);
    const bool moved = !now.SameAs(record->pose);
    if (moved) {
      const btTransform placed = ToBullet(now.position, now.rotation);
      if (rigidbody.isKinematic()) {
        // Bullet gives a kinematic body the speed of the move it makes this step.
        body.setWorldTransform(placed);
        if ((now.position - record->pose.position).SqrMagnitude() >
            kTeleportDistance * kTeleportDistance) {
          body.setInterpolationWorldTransform(placed);
        }
      } else {
        body.setCenterOfMassTransform(placed);
        body.activate(true);
        world_->updateSingleAabb(&body);
      }
      record->pose = now;
    }
    if (rigidbody.isKinematic()) continue;
    btVector3 velocity = body.getLinearVelocity();
    if (rigidbody.drag() > 0.0f) {
      velocity *= static_cast<btScalar>(1.0 / (1.0 + rigidbody.drag() * step));
      body.setLinearVelocity(velocity);
    }
    if (rigidbody.angularDrag() > 0.0f) {
      body.setAngularVelocity(body.getAngularVelocity() *
                              static_cast<btScalar>(1.0 / (1.0 + rigidbody.angularDrag() * step)));
    }
    record->velocityBeforeStep = FromBullet(velocity);
  }
}

void PhysicsWorld::PushScenery() {
  std::vector<ColliderRecord*> rescaled;
  // This step's slice of the still ones; see kSceneryScanSteps.
  for (size_t i = stepCount_ % kSceneryScanSteps; i < watched_.size(); i += kSceneryScanSteps) {
    if (!watched_[i].everyStep) Recheck(watched_[i], rescaled);
  }
  if (movingCount_ > 0) {
    for (Watched& watched : watched_) {
      if (watched.everyStep) Recheck(watched, rescaled);
    }
  }
  for (ColliderRecord* record : rescaled) RebuildCollider(*record->collider);
}

void PhysicsWorld::Recheck(Watched& watched, std::vector<ColliderRecord*>& rescaled) {
  const Pose now = Pose::Of(*watched.transform, *watched.object);
  if (now.SameAs(watched.pose)) {
    if (watched.everyStep && watched.record->body == nullptr &&
        ++watched.stillSteps > kStillStepsBeforeSlices) {
      watched.everyStep = false;
      --movingCount_;
    }
    return;
  }
  if (!watched.everyStep) {
    watched.everyStep = true;
    ++movingCount_;
  }
  watched.stillSteps = 0;
  const Vec3 scale = watched.pose.scale;
  if (now.scale.x != scale.x || now.scale.y != scale.y || now.scale.z != scale.z) {
    rescaled.push_back(watched.record);
    return;
  }
  btCollisionObject& object = *watched.record->object;
  object.setWorldTransform(
      ToBullet(now.TransformPoint(watched.record->collider->center()), now.rotation));
  world_->updateSingleAabb(&object);
  watched.pose = now;
}

void PhysicsWorld::PullTransforms() {
  for (BodyRecord* record : bodyOrder_) {
    Rigidbody& rigidbody = *record->rigidbody;
    const btRigidBody& body = *record->body;
    if (rigidbody.isKinematic() || !body.isActive()) continue;
    const btTransform& pose = body.getWorldTransform();
    Transform& transform = rigidbody.gameObject().transform();
    transform.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    // What the transform stores after its own rounding, so the next step can tell whether
    // code moved it since.
    record->pose = Pose::Of(transform);
  }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int childIndex) {
  if (object.getUserIndex() == kColliderObject) {
    return static_cast<const ColliderRecord*>(object.getUserPointer())->collider;
  }
  if (object.getUserIndex() != kBodyObject) return nullptr;
  const auto& solids = static_cast<const BodyRecord*>(object.getUserPointer())->solids;
  if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) {
    return solids[childIndex]->collider;
  }
  return solids.size() == 1 ? solids.front()->collider : nullptr;
}

void PhysicsWorld::CollectContacts() {
  auto velocityOf = [](const Collider& collider) {
    const Rigidbody* rigidbody = collider.attachedRigidbody();
    if (rigidbody == nullptr) return Vec3::Zero();
    if (rigidbody->isKinematic()) return rigidbody->velocity();
    return static_cast<const BodyRecord*>(rigidbody->BulletBody()->getUserPointer())
        ->velocityBeforeStep;
  };
  auto isDynamic = [](const Collider& collider) {
    return collider.attachedRigidbody() != nullptr && !collider.attachedRigidbody()->isKinematic();
  };

  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(i);
    const int points = manifold.getNumContacts();
    if (points == 0) continue;
    int deepest = 0;
    for (int p = 1; p < points; ++p) {
      if (manifold.getContactPoint(p).getDistance() <
          manifold.getContactPoint(deepest).getDistance()) {
        deepest = p;
      }
    }
    const btManifoldPoint& point = manifold.getContactPoint(deepest);
    Collider* first = ColliderOf(*manifold.getBody0(), point.m_index0);
    Collider* second = ColliderOf(*manifold.getBody1(), point.m_index1);
    if (first == nullptr || second == nullptr) continue;
    // Destroyed this frame: gone for physics, although its removal waits for the frame's end.
    if (!first->IsActiveAndEnabled() || !second->IsActiveAndEnabled()) continue;

    if (first->isTrigger() || second->isTrigger()) {
      if (point.getDistance() > 0.0f) continue;
      if (first->isTrigger()) {
        contacts_.Overlapping(*first, *second);
      } else {
        contacts_.Overlapping(*second, *first);
      }
    } else {
      if (point.getDistance() > kTouchDistance) continue;
      if (!isDynamic(*first) && !isDynamic(*second)) continue;
      const Vec3 where =
          (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) *
          0.5f;
      contacts_.Touching(*first, *second, where, FromBullet(point.m_normalWorldOnB),
                         velocityOf(*second) - velocityOf(*first));
    }
  }
}

// ---- Callbacks ----

namespace {

// The objects that hear about a collider's contacts: its own, and its body's if that is
// another one (a car's scripts sit on the body, its colliders on children).
template <class Fn>
void ForEachListener(const Collider& collider, std::vector<std::shared_ptr<Component>>& scratch,
                     Fn&& call) {
  GameObject* own = &collider.gameObject();
  GameObject* body =
      collider.attachedRigidbody() ? &collider.attachedRigidbody()->gameObject() : nullptr;
  for (GameObject* object : {own, body == own ? nullptr : body}) {
    if (object == nullptr) continue;
    // A callback may add or remove components; the list of who hears this event is fixed now.
    scratch = object->Components();
    for (const auto& component : scratch) {
      if (component->IsActiveAndEnabled()) call(*component);
    }
  }
  scratch.clear();
}

}  // namespace

void PhysicsWorld::SendEvents() {
  const auto& events = contacts_.FinishStep();
  dispatching_.assign(events.begin(), events.end());
  for (const ContactTracker::Event& event : dispatching_) Send(event);
  dispatching_.clear();
}

void PhysicsWorld::Send(const ContactTracker::Event& event) {
  // Changes made by earlier callbacks apply from here on: a collider that left the world, or
  // whose object went inactive or was destroyed, takes part in no further events.
  if (!colliders_.contains(event.first) || !colliders_.contains(event.second)) return;
  Collider& first = *event.first;
  Collider& second = *event.second;
  if (!first.IsActiveAndEnabled() || !second.IsActiveAndEnabled()) return;

  using Kind = ContactTracker::Kind;
  switch (event.kind) {
    case Kind::TriggerEnter:
    case Kind::TriggerStay:
    case Kind::TriggerExit: {
      const char* name = event.kind == Kind::TriggerEnter  ? "OnTriggerEnter"
                         : event.kind == Kind::TriggerStay ? "OnTriggerStay"
                                                           : "OnTriggerExit";
      auto sendAbout = [&](Collider& receiver, Collider& other) {
        ForEachListener(receiver, receivers_, [&](Component& component) {
          Guarded(component, name, [&] {
            if (event.kind == Kind::TriggerEnter) {
              component.OnTriggerEnter(other);
            } else if (event.kind == Kind::TriggerStay) {
              component.OnTriggerStay(other);
            } else {
              component.OnTriggerExit(other);
            }
          });
        });
      };
      sendAbout(first, second);
      sendAbout(second, first);
      break;
    }
    case Kind::CollisionEnter: {
      const Collision toFirst{second, event.relativeVelocity, event.point, event.normal};
      const Collision toSecond{first, -event.relativeVelocity, event.point, -event.normal};
      ForEachListener(first, receivers_, [&](Component& component) {
        Guarded(component, "OnCollisionEnter", [&] { component.OnCollisionEnter(toFirst); });
      });
      ForEachListener(second, receivers_, [&](Component& component) {
        Guarded(component, "OnCollisionEnter", [&] { component.OnCollisionEnter(toSecond); });
      });
      break;
    }
  }
}

// ---- Queries ----

Rigidbody& PhysicsWorld::BodyAt(size_t index) const {
  return *bodyOrder_.at(index)->rigidbody;
}

bool PhysicsWorld::BodyBounds(const Rigidbody& rigidbody, Vec3& min, Vec3& max) const {
  if (rigidbody.world_ != this || rigidbody.body_ == nullptr) return false;
  const auto& record = *static_cast<const BodyRecord*>(rigidbody.body_->getUserPointer());
  bool found = false;
  btVector3 low(0, 0, 0);
  btVector3 high(0, 0, 0);
  auto include = [&](const btCollisionShape& shape, const btTransform& pose) {
    btVector3 a;
    btVector3 b;
    shape.getAabb(pose, a, b);
    if (found) {
      low.setMin(a);
      high.setMax(b);
    } else {
      low = a;
      high = b;
      found = true;
    }
  };
  if (!record.solids.empty()) include(*record.shape, record.body->getWorldTransform());
  for (const ColliderRecord* trigger : record.triggers) {
    include(*trigger->shape, trigger->object->getWorldTransform());
  }
  if (found) {
    min = FromBullet(low);
    max = FromBullet(high);
  }
  return found;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, QueryTriggers triggers) const {
  const Vec3 unit = direction.Normalized();
  if (unit.SqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
  const float length = std::min(maxDistance, kLongestRay);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + unit * length);
  RayCallback callback(from, to, layerMask, triggers);
  world_->rayTest(from, to, callback);
  if (callback.hit == nullptr || !callback.hasHit()) return false;
  hit.collider = callback.hit;
  hit.rigidbody = callback.hit->attachedRigidbody();
  hit.point = FromBullet(callback.m_hitPointWorld);
  hit.normal = FromBullet(callback.m_hitNormalWorld).Normalized();
  hit.distance = callback.m_closestHitFraction * length;
  return true;
}

namespace {

std::vector<Collider*> Overlap(btCollisionWorld& world, btCollisionShape& shape, Vec3 center,
                               Quat rotation, uint32_t layerMask, QueryTriggers triggers) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(ToBullet(center, rotation));
  OverlapCallback callback(probe, layerMask, triggers);
  world.contactTest(&probe, callback);
  return std::move(callback.found);
}

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) const {
  auto shape = SphereCollider::MakeSphere(radius);
  return Overlap(*world_, *shape, center, Quat::Identity(), layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                                uint32_t layerMask, QueryTriggers triggers) const {
  auto shape = BoxCollider::MakeBox(halfExtents);
  return Overlap(*world_, *shape, center, rotation, layerMask, triggers);
}

}  // namespace engine
