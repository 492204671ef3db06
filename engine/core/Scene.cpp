/*
 * Owns a scene's object tree and drives its components through start, update and destruction. New
 * roots join the tree at once, or wait in a separate list while the scene is being built and wake
 * together in FinishBuilding. Components queued for Start enter the per-phase update lists once
 * Start has run. Destroy only queues; RunDeferredDestruction later runs the callbacks and unlinks
 * the objects. Teardown drops routines and delayed calls first, then the objects, and the services
 * last.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Guard.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, const Clock& clock)
    : name_(std::move(name)),
      buildIndex_(buildIndex),
      clock_(clock),
      routines_(clock),
      delayed_(clock) {}

Scene::~Scene() {
  TearDownAll();
  // Services go after the objects, so OnDisable and OnDestroy can still reach them.
  services_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  GameObject& created = *object;
  if (parent != nullptr) {
    created.parent_ = parent;
    // A child takes its parent's state, so one created under a detached or waiting root stays out
    // of the live tree until that root is attached.
    created.attached_ = parent->attached_;
    parent->children_.push_back(std::move(object));
  } else if (building_) {
    waitingRoots_.push_back(std::move(object));
  } else {
    // A root created by a callback during teardown is never attached, so it does not join a scene
    // that is going away.
    created.attached_ = !tearingDown_;
    roots_.push_back(std::move(object));
  }
  // Comes last because the parent link and the attached flag must be set before the active state
  // is worked out.
  created.UpdateActiveInHierarchy();
  return created;
}

// The scene lists nothing here; the caller's pointer keeps the object alive until AttachRoot.
std::shared_ptr<GameObject> Scene::CreateDetached(std::string name) {
  return std::make_shared<GameObject>(*this, std::move(name));
}

void Scene::FinishBuilding() {
  // Cleared before anything wakes, so a root created in an Awake goes live at once instead of into
  // the waiting list.
  building_ = false;
  std::vector<std::shared_ptr<GameObject>> waiting;
  waiting.swap(waitingRoots_);
  // Every root is in place before the first wakes, so an Awake can find the others.
  for (const auto& root : waiting) roots_.push_back(root);
  for (const auto& root : waiting) Wake(*root);
}

void Scene::Wake(GameObject& root) {
  root.SetAttached(true);
  root.UpdateActiveInHierarchy();
}

void Scene::AttachRoot(const std::shared_ptr<GameObject>& root) {
  if (building_) {
    waitingRoots_.push_back(root);
    return;
  }
  AddRoot(root);
  Wake(*root);
}

void Scene::AddRoot(std::shared_ptr<GameObject> object) {
  object->parent_ = nullptr;
  roots_.push_back(std::move(object));
}

// Matches by identity, not name, and does nothing if the object is not a live root.
void Scene::RemoveRoot(GameObject& object) {
  auto found = std::find_if(roots_.begin(), roots_.end(),
                            [&](const auto& root) { return root.get() == &object; });
  if (found != roots_.end()) roots_.erase(found);
}

GameObject* Scene::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  // For "Canvas/CompletePanel" the head is "Canvas" and the root searches its children for
  // "CompletePanel". Without a slash the head is the whole path.
  const std::string_view head = path.substr(0, slash);
  for (const auto* list : {&roots_, &waitingRoots_}) {
    for (const auto& root : *list) {
      if (root->Name() != head) continue;
      if (slash == std::string_view::npos) return root.get();
      // Root names may repeat, so a root that lacks the rest of the path does not end the search.
      if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

namespace {

// Searches depth first, parent before children, and returns the first active match.
GameObject* FindTagged(const GameObject& object, std::string_view tag) {
  if (object.CompareTag(tag) && object.activeInHierarchy()) return const_cast<GameObject*>(&object);
  for (const auto& child : object.Children()) {
    if (GameObject* found = FindTagged(*child, tag)) return found;
  }
  return nullptr;
}

size_t CountObjects(const GameObject& object) {
  // Counts the object itself, so one with two children, one of which has a child of its own, gives
  // 4.
  size_t count = 1;
  for (const auto& child : object.Children()) count += CountObjects(*child);
  return count;
}

}  // namespace

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& root : roots_) {
    if (GameObject* found = FindTagged(*root, tag)) return found;
  }
  return nullptr;
}

// Roots still waiting for FinishBuilding are not counted.
size_t Scene::ObjectCount() const {
  size_t count = 0;
  for (const auto& root : roots_) count += CountObjects(*root);
  return count;
}

void Scene::Destroy(GameObject& object) {
  if (object.pendingDestroy_ || object.IsDestroyed()) return;
  object.MarkPendingDestroy();
  // The queue shares ownership, so the object stays valid until RunDeferredDestruction gets to it.
  destroyQueue_.push_back(std::static_pointer_cast<GameObject>(object.shared_from_this()));
}

void Scene::Destroy(Component& component) {
  // A Transform is not removed by itself: destroying it destroys its whole object.
  if (dynamic_cast<Transform*>(&component) != nullptr) {
    Destroy(component.gameObject());
    return;
  }
  if (component.destroyQueued_ || component.IsDestroyed()) return;
  component.destroyQueued_ = true;
  // Updates, routines and delayed calls end now, while OnDisable and OnDestroy wait for
  // RunDeferredDestruction.
  LeavePhases(component);
  routines_.StopAll(component);
  delayed_.CancelAll(component);
  destroyComponents_.push_back(std::static_pointer_cast<Component>(component.shared_from_this()));
}

void Scene::RunDeferredDestruction() {
  while (!destroyComponents_.empty()) {
    std::vector<std::shared_ptr<Component>> components;
    // Callbacks below may queue more components. They go into the emptied member list, not the one
    // being iterated, and the outer loop takes them next.
    components.swap(destroyComponents_);
    for (const auto& component : components) {
      if (component->IsDestroyed()) continue;
      if (component->live_) {
        component->live_ = false;
        Guarded(*component, "OnDisable", [&] { component->OnDisable(); });
      }
      // A component that never woke gets no OnDestroy.
      if (component->awoken_) Guarded(*component, "OnDestroy", [&] { component->OnDestroy(); });
      component->MarkDestroyed();
      component->gameObject().DetachComponent(*component);
    }
  }
  while (!destroyQueue_.empty()) {
    std::vector<std::shared_ptr<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (const auto& object : objects) {
      if (object->IsDestroyed()) continue;  // went with a destroyed parent
      // Runs before the unlinking below, so the object still has its parent during its teardown.
      object->TearDown();
      if (GameObject* parent = object->parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
        object->parent_ = nullptr;
      } else {
        RemoveRoot(*object);
      }
    }
  }
}

void Scene::TearDownAll() {
  // Set before any callback runs, since CreateObject reads it.
  tearingDown_ = true;
  // Routines hold raw owner pointers and their locals' destructors may run code, so they end while
  // the components still exist.
  routines_.Clear();
  delayed_.Clear();
  // Tear down in reverse creation order of roots; later OnDestroy calls may still look up
  // earlier objects, which are marked destroyed by then and read as dead.
  std::vector<std::shared_ptr<GameObject>> roots = roots_;
  for (const auto& root : roots) root->TearDown();
  fixedUpdate_.Clear();
  update_.Clear();
  lateUpdate_.Clear();
  startQueue_.clear();
  roots_.clear();
  waitingRoots_.clear();
  destroyQueue_.clear();
  destroyComponents_.clear();
  // Objects still held elsewhere (a prefab copy never attached) no longer point into it.
  index_.Clear();
}

void Scene::QueueStart(Component& component) {
  // Keeps a component from being queued twice, for example when it is disabled and enabled again
  // before the start phase.
  if (component.startQueued_) return;
  component.startQueued_ = true;
  startQueue_.emplace_back(&component);
}

void Scene::JoinPhases(Component& component) {
  if (component.callbacks_ & kCallsFixedUpdate) fixedUpdate_.Add(component);
  if (component.callbacks_ & kCallsUpdate) update_.Add(component);
  if (component.callbacks_ & kCallsLateUpdate) lateUpdate_.Add(component);
}

// Removes from all three lists whatever the callback bits say, so it is also called for components
// that never joined one.
void Scene::LeavePhases(Component& component) {
  fixedUpdate_.Remove(component);
  update_.Remove(component);
  lateUpdate_.Remove(component);
}

void Scene::RunStartPhase() {
  // Index loop: components enabled during a Start join the same phase.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* component = startQueue_[i].TryGet();
    if (component == nullptr) continue;
    // Cleared before the checks, so a component skipped here for being inactive can be queued
    // again later.
    component->startQueued_ = false;
    if (component->started_ || !component->live_ || !component->IsActiveAndEnabled()) continue;
    // Set before the call, so Start is not run a second time if the component is queued again from
    // inside it.
    component->started_ = true;
    Guarded(*component, "Start", [&] { component->Start(); });
    // Start may have disabled or destroyed the component, so its state is checked again before it
    // joins the updates.
    if (component->live_ && component->IsActiveAndEnabled()) JoinPhases(*component);
  }
  startQueue_.clear();
}

void Scene::RunFixedUpdate() {
  fixedUpdate_.ForEach([](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
}

void Scene::RunUpdate() {
  update_.ForEach([](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
}

void Scene::RunLateUpdate() {
  lateUpdate_.ForEach([](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
}

void Destroy(GameObject& object) {
  object.scene().Destroy(object);
}

void Destroy(Component& component) {
  component.scene().Destroy(component);
}

}  // namespace engine
