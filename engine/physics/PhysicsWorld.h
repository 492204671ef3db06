#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Pose.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;
class Scene;
class Transform;

// A scene's rigid-body world on Bullet (scene.Service<PhysicsWorld>(); a new scene starts a new
// world). Colliders and bodies join it when they are enabled and leave when disabled. Each
// fixed step pushes transforms that code moved into Bullet, applies drag, steps Bullet, writes
// the bodies' poses back to their transforms, then sends trigger and collision callbacks.
// Bullet finds contacts at the start of its step, so a step's callbacks describe where things
// were when it began: a body reaching a zone during one step is reported after the next.
//
// A collider joins the nearest body up its parent chain when it is enabled (or when that body
// is). Moving a collider under another body, or moving a body's child colliders relative to
// the body, is not followed: disable and enable the collider to re-attach or re-place it.
class PhysicsWorld {
 public:
  // Bullet collision filter groups. Bit 0 is Bullet's default query group: every kind of
  // object answers to it, so a plain Bullet ray test sees everything. Queries that must not
  // see triggers (a wheel's ray) use kSolidGroups as their mask.
  static constexpr int kQueryGroup = 1 << 0;
  static constexpr int kStaticGroup = 1 << 1;
  static constexpr int kDynamicGroup = 1 << 2;
  static constexpr int kKinematicGroup = 1 << 3;
  static constexpr int kStaticTriggerGroup = 1 << 4;
  static constexpr int kBodyTriggerGroup = 1 << 5;
  static constexpr int kSolidGroups = kStaticGroup | kDynamicGroup | kKinematicGroup;

  // Colliders without a body rarely move, yet finding out means reading every transform, which
  // in a town of still buildings and zones costs a fifth of Bullet's whole step. So still ones
  // are checked in slices, each once every kSceneryScanSteps steps; one seen moving is followed
  // on every step until it has kept still for kStillStepsBeforeSlices steps. A collider that
  // must be exact from its very first move belongs on a kinematic Rigidbody; triggers riding on
  // a body are followed on every step always.
  static constexpr uint64_t kSceneryScanSteps = 5;
  static constexpr uint32_t kStillStepsBeforeSlices = 50;

  explicit PhysicsWorld(Scene& scene);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  Vec3 gravity() const;
  void SetGravity(Vec3 gravity);

  // One fixed step of `step` seconds of game time, with its callbacks.
  void Step(double step);
  uint64_t StepCount() const { return stepCount_; }

  // The closest collider on the ray within maxDistance whose object's layer is in layerMask.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
               uint32_t layerMask = Layers::kDefaultRaycastLayers,
               QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Colliders touching the sphere or box, each once, in no particular order.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = Layers::kAll,
                                       QueryTriggers triggers = QueryTriggers::Ignore) const;
  std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat::Identity(),
                                    uint32_t layerMask = Layers::kAll,
                                    QueryTriggers triggers = QueryTriggers::Ignore) const;

  // Bullet's world, for code that builds on Bullet directly (the vehicle's raycast wheels).
  btDiscreteDynamicsWorld& BulletWorld() { return *world_; }
  // The collider behind a Bullet object of this layer (childIndex: the compound child a hit or
  // contact names), or nullptr for objects that are not ours.
  static Collider* ColliderOf(const btCollisionObject& object, int childIndex);

  size_t BodyCount() const { return bodies_.size(); }
  // The bodies one by one (index below BodyCount()), in an order that changes only when bodies
  // come or go: for code that looks over the few bodies of a scene rather than casting rays
  // through all of its scenery.
  Rigidbody& BodyAt(size_t index) const;
  // The world box round a body's colliders, its triggers included, where they stood after the
  // last step; false for a body that is not in this world or has no collider.
  bool BodyBounds(const Rigidbody& rigidbody, Vec3& min, Vec3& max) const;
  size_t ColliderCount() const { return colliders_.size(); }
  // Trigger pairs overlapping after the last step.
  size_t OverlapCount() const { return contacts_.OverlapCount(); }

 private:
  friend class Collider;
  friend class Rigidbody;
  struct BodyRecord;
  struct ColliderRecord;
  class PairFilter;

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // The collider's shape, centre or trigger switch changed: rebuild it, keeping its contacts.
  void RebuildCollider(Collider& collider);
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  // Mass, gravity, kinematic switch or frozen rotation changed.
  void RefreshBody(Rigidbody& rigidbody);

  Rigidbody* NearestBodyFor(const Collider& collider) const;
  void Attach(ColliderRecord& record, BodyRecord* body);
  void Detach(ColliderRecord& record);
  void UpdateMass(BodyRecord& body);
  void AddBodyToBullet(BodyRecord& body);

  void PushBodies(double step);
  void PushScenery();
  struct Watched;
  void Recheck(Watched& watched, std::vector<ColliderRecord*>& rescaled);
  void PullTransforms();
  void CollectContacts();
  void SendEvents();
  void Send(const ContactTracker::Event& event);

  std::unique_ptr<btCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::unordered_map<const Collider*, std::unique_ptr<ColliderRecord>> colliders_;
  std::unordered_map<const Rigidbody*, std::unique_ptr<BodyRecord>> bodies_;
  // Iteration order for the per-step body sync (stable, so runs repeat exactly).
  std::vector<BodyRecord*> bodyOrder_;
  // Scenery and triggers with a Bullet object of their own, watched for moves by code. The
  // scan reads hundreds of them, so they sit packed together with the pose they had.
  struct Watched {
    const Transform* transform;
    const GameObject* object;
    ColliderRecord* record;
    Pose pose;
    // Seen moving lately, so checked on every step rather than in slices.
    bool everyStep;
    uint32_t stillSteps;
  };
  std::vector<Watched> watched_;
  // How many of them are followed on every step.
  size_t movingCount_ = 0;

  ContactTracker contacts_;
  std::vector<ContactTracker::Event> dispatching_;
  std::vector<std::shared_ptr<Component>> receivers_;
  uint64_t stepCount_ = 0;
};

}  // namespace engine
