#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/ComponentIndex.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/PhaseList.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

// One loaded scene: its tree of objects, the components taking part in each callback, its
// routines and delayed calls, and per-scene services such as the physics world.
class Scene {
 public:
  Scene(std::string name, int buildIndex, const Clock& clock);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  // Tears down every object (OnDisable, OnDestroy) before the services go.
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  // A new object in the live tree (under `parent`, or a root); an active one is activated.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // A new root that is not yet part of the live tree: loaders fill it (components, fields,
  // children) and then hand it to AttachRoot, which activates it.
  std::shared_ptr<GameObject> CreateDetached(std::string name);
  void AttachRoot(const std::shared_ptr<GameObject>& root);

  // While a scene is being built, new roots wait detached; FinishBuilding attaches them all in
  // creation order, so nothing wakes up before the previous scene is gone.
  void BeginBuilding() { building_ = true; }
  void FinishBuilding();
  // The roots built so far that wait for FinishBuilding.
  const std::vector<std::shared_ptr<GameObject>>& WaitingRoots() const { return waitingRoots_; }

  const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }
  // By path from a root ("Canvas/CompletePanel"), active or not; nullptr if absent.
  GameObject* Find(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  // Components of type T (a component class, a base class or an interface) on objects of the
  // live tree, active ones only unless asked; found through the scene's index by type, grouped
  // by concrete type, each group in the order its components were added.
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    T* first = nullptr;
    index_.ForEach(typeid(T), &IsA<T>, [&](Component& component) {
      if (first == nullptr && Findable(component, includeInactive)) first = CastTo<T>(component);
    });
    return first;
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> all;
    index_.ForEach(typeid(T), &IsA<T>, [&](Component& component) {
      if (Findable(component, includeInactive)) all.push_back(CastTo<T>(component));
    });
    return all;
  }

  // The object stops getting callbacks now and is removed at the end of the frame.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Called by the frame loop's last phase.
  void RunDeferredDestruction();

  // The start phase: Start for every component enabled since the last one, in that order,
  // including components enabled during it.
  void RunStartPhase();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();

  RoutineScheduler& Routines() { return routines_; }
  DelayedCalls& Delayed() { return delayed_; }
  const Clock& clock() const { return clock_; }

  // A per-scene service, made on first use with `Service(Scene&)`; it lives until the scene's
  // objects are gone.
  template <class S>
  S& Service() {
    auto found = services_.find(std::type_index(typeid(S)));
    if (found == services_.end()) {
      auto service = std::make_shared<S>(*this);
      S& result = *service;
      services_.emplace(std::type_index(typeid(S)), std::move(service));
      return result;
    }
    return *std::static_pointer_cast<S>(found->second);
  }
  template <class S>
  S* FindService() const {
    auto found = services_.find(std::type_index(typeid(S)));
    return found == services_.end() ? nullptr : std::static_pointer_cast<S>(found->second).get();
  }

  size_t ObjectCount() const;

 private:
  friend class GameObject;

  void QueueStart(Component& component);
  void JoinPhases(Component& component);
  void LeavePhases(Component& component);
  void RemoveRoot(GameObject& object);
  void AddRoot(std::shared_ptr<GameObject> object);
  // Joins a root's tree to the live scene: Awake and OnEnable run for what becomes active.
  void Wake(GameObject& root);
  void TearDownAll();

  template <class T>
  static bool IsA(const Component& component) {
    return dynamic_cast<const T*>(&component) != nullptr;
  }
  template <class T>
  static T* CastTo(Component& component) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(&component);
    } else {
      return dynamic_cast<T*>(&component);
    }
  }
  // On an object of the live tree (active in it, unless inactive ones are wanted too).
  static bool Findable(const Component& component, bool includeInactive) {
    const GameObject& object = component.gameObject();
    return includeInactive ? object.attached_ : object.activeInHierarchy_;
  }

  std::string name_;
  int buildIndex_;
  const Clock& clock_;
  // Before the objects: a GameObject that goes with them takes its components out of it.
  ComponentIndex index_;
  std::vector<std::shared_ptr<GameObject>> roots_;
  PhaseList fixedUpdate_{0};
  PhaseList update_{1};
  PhaseList lateUpdate_{2};
  std::vector<Ref<Component>> startQueue_;
  RoutineScheduler routines_;
  DelayedCalls delayed_;
  std::vector<std::shared_ptr<GameObject>> destroyQueue_;
  std::vector<std::shared_ptr<Component>> destroyComponents_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  bool tearingDown_ = false;
  bool building_ = false;
  std::vector<std::shared_ptr<GameObject>> waitingRoots_;
};

// Shorthands for the common calls from game code.
void Destroy(GameObject& object);
void Destroy(Component& component);

}  // namespace engine
