#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A scene object: a name, a tag, a physics layer, an active flag, ordered children and
// components. It is active in the hierarchy when it and all its parents are active and it
// belongs to a loaded scene.
class GameObject final : public Object {
 public:
  // Use Scene::CreateObject; public only for make_shared.
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  Scene& scene() const { return *scene_; }
  Transform& transform() const { return *transform_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Awake and OnEnable (or OnDisable) run inside this call for every component whose object
  // changes its active-in-hierarchy state.
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  // Moves the object under a new parent (nullptr: a root of its scene), keeping its world
  // pose unless told otherwise.
  void SetParent(GameObject* parent, bool keepWorldPose = true);
  size_t ChildCount() const { return children_.size(); }
  // Throws std::out_of_range naming the object and the index.
  GameObject& GetChild(size_t index) const;
  const std::vector<std::shared_ptr<GameObject>>& Children() const { return children_; }
  // A descendant by path of child names ("Canvas/CompletePanel"), or nullptr.
  GameObject* Find(std::string_view path) const;
  size_t SiblingIndex() const;
  // "Root/Child/Grandchild"
  std::string Path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // On this object or the nearest parent that has one.
  template <class T>
  T* GetComponentInParent() const;
  // On this object or the first descendant (depth first) that has one; inactive descendants
  // only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

  // Destroy was called; the object no longer gets callbacks and goes at the end of the frame.
  bool IsPendingDestroy() const { return pendingDestroy_; }

  // Adds a component made elsewhere (the type registry's factories end here).
  Component& Attach(std::shared_ptr<Component> component, const TypeInfo& type, uint32_t callbacks);
  void DetachComponent(Component& component);

 private:
  friend class Scene;

  void UpdateActiveInHierarchy();
  void Activate(Component& component);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void SetAttached(bool attached);
  void MarkPendingDestroy();
  void TearDown();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  friend class Component;

  Scene* scene_;
  Transform* transform_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  // Part of the scene's live tree (false while a scene or prefab is still being built).
  bool attached_ = false;
  bool pendingDestroy_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T& AddComponentOf(GameObject& object) {
  return object.AddComponent<T>();
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto component = std::make_shared<T>(std::forward<Args>(args)...);
  T& result = *component;
  Attach(std::move(component), TypeOf<T>(), CallbackMaskOf<T>());
  return result;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* object = this; object != nullptr; object = object->parent_) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& component : components_) {
    if (auto* typed = dynamic_cast<T*>(component.get())) {
      out.push_back(typed);
      if (firstOnly) return;
    }
  }
  for (const auto& child : children_) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, true);
  return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, false);
  return found;
}

// Makes T known to scene files by its registered name. Lives here rather than with the type
// table because the type's factory adds components, which needs the full GameObject.
template <class T>
void RegisterComponent() {
  TypeRegistry::Add(TypeOf<T>());
}

}  // namespace engine
