/*
 * Holds the object tree and drives component lifecycles along it. An object's active state follows
 * from its own flag, its parent, attachment to the live tree and pending destruction; a change
 * runs down the tree, waking, enabling or disabling components on the way. Destruction has two
 * steps: MarkPendingDestroy stops scheduled work, and TearDown runs the closing callbacks.
 * Callbacks may change the very tree being walked, so flags such as live_ change before the
 * callback runs.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Guard.h"
#include "engine/core/PhaseSlots.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene) {
  SetName(std::move(name));
  transform_ = static_cast<Transform*>(
      &Attach(std::make_shared<Transform>(), TypeOf<Transform>(), CallbackMaskOf<Transform>()));
}

GameObject::~GameObject() {
  // A copy that never joined the tree (a prefab build that failed) goes without a TearDown.
  for (const auto& component : components_) {
    if (PhaseSlots::Bucket(*component) >= 0) scene_->index_.Remove(*component);
  }
}

// On an active object Awake and OnEnable run before this returns, so values the caller sets on the
// component afterwards come too late for them.
Component& GameObject::Attach(std::shared_ptr<Component> component, const TypeInfo& type,
                              uint32_t callbacks) {
  Component& added = *component;
  added.gameObject_ = this;
  added.type_ = &type;
  added.callbacks_ = callbacks;
  components_.push_back(std::move(component));
  scene_->index_.Add(added);
  if (activeInHierarchy_) Activate(added);
  return added;
}

// Only unlinks: no callback runs and the phase lists are not touched. The reference may dangle
// afterwards, as the erased entry can be the last owner.
void GameObject::DetachComponent(Component& component) {
  auto found = std::find_if(components_.begin(), components_.end(),
                            [&](const auto& owned) { return owned.get() == &component; });
  if (found == components_.end()) return;
  scene_->index_.Remove(component);
  components_.erase(found);
}

void GameObject::Activate(Component& component) {
  if (!component.awoken_) {
    component.awoken_ = true;
    Guarded(component, "Awake", [&] { component.Awake(); });
  }
  // Awake may have deactivated the object or disabled the component, so both are checked again.
  if (activeInHierarchy_ && component.enabled_) EnableComponent(component);
}

void GameObject::EnableComponent(Component& component) {
  if (component.live_ || component.destroyQueued_ || pendingDestroy_) return;
  // Set before OnEnable so that a SetEnabled(false) inside it gets past the check in
  // DisableComponent and runs OnDisable.
  component.live_ = true;
  Guarded(component, "OnEnable", [&] { component.OnEnable(); });
  if (!component.live_) return;  // it switched itself off again
  if (component.started_) {
    scene_->JoinPhases(component);
  } else {
    scene_->QueueStart(component);
  }
}

void GameObject::DisableComponent(Component& component) {
  if (!component.live_) return;
  component.live_ = false;
  scene_->LeavePhases(component);
  Guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

// Reads the parent's stored state, so a parent must be settled before its children. If this
// object's state is unchanged the walk stops, since its descendants depend on it.
void GameObject::UpdateActiveInHierarchy() {
  const bool now = attached_ && activeSelf_ && !pendingDestroy_ &&
                   (parent_ == nullptr || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!now) {
    // Deactivating the object stops routines, unlike DisableComponent, and leaves delayed calls
    // scheduled.
    for (const auto& component : components_) scene_->Routines().StopAll(*component);
  }
  // Callbacks may add components or flip this object again; a nested flip has already
  // carried the change through, so stop here if it happened.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
    // Keeps the component alive if its callback detaches it.
    std::shared_ptr<Component> component = components_[i];
    if (now) {
      Activate(*component);
    } else {
      DisableComponent(*component);
    }
  }
  std::vector<std::shared_ptr<GameObject>> children = children_;
  for (const auto& child : children) {
    if (activeInHierarchy_ != now) break;
    // A child moved elsewhere by a callback was already updated by SetParent.
    if (child->parent_ == this) child->UpdateActiveInHierarchy();
  }
}

// Sets flags only; UpdateActiveInHierarchy must follow for them to take effect.
void GameObject::SetAttached(bool attached) {
  attached_ = attached;
  for (const auto& child : children_) child->SetAttached(attached);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // Starts at the new parent itself, so an object cannot become its own parent either; the throw
  // comes before any change.
  for (GameObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent_) {
    if (ancestor == this) {
      throw std::invalid_argument("cannot move '" + Path() + "' under its own descendant");
    }
  }
  const Vec3 worldPosition = transform_->position();
  const Quat worldRotation = transform_->rotation();
  // Erasing the entry in the old list could otherwise drop the last owner.
  std::shared_ptr<GameObject> self = std::static_pointer_cast<GameObject>(shared_from_this());
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), self));
  } else {
    scene_->RemoveRoot(*this);
  }
  parent_ = parent;
  if (parent != nullptr) {
    parent->children_.push_back(self);
    SetAttached(parent->attached_);
  } else {
    scene_->AddRoot(self);
    SetAttached(true);
  }
  if (keepWorldPose) {
    transform_->SetPositionAndRotation(worldPosition, worldRotation);
  } else {
    transform_->SetLocalPosition(transform_->localPosition());
  }
  // Runs last so that callbacks see the final parent and pose.
  UpdateActiveInHierarchy();
}

GameObject& GameObject::GetChild(size_t index) const {
  if (index >= children_.size()) {
    throw std::out_of_range("'" + Path() + "' has no child at index " + std::to_string(index) +
                            " (it has " + std::to_string(children_.size()) + ")");
  }
  return *children_[index];
}

// Takes one name per turn: "Canvas/CompletePanel" looks up Canvas, then CompletePanel below it.
// The first child of a name is taken without trying later namesakes, and an empty path gives this
// object.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const GameObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->Name() == head) {
        next = child.get();
        break;
      }
    }
    current = next;
  }
  return const_cast<GameObject*>(current);
}

size_t GameObject::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : scene_->Roots();
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return i;
  }
  return 0;
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + Name() : Name();
}

// Leaves live_ and the active flags alone, so OnDisable and OnDestroy still run in TearDown.
void GameObject::MarkPendingDestroy() {
  if (pendingDestroy_) return;
  pendingDestroy_ = true;
  for (const auto& component : components_) {
    scene_->LeavePhases(*component);
    scene_->Routines().StopAll(*component);
    scene_->Delayed().CancelAll(*component);
  }
  for (const auto& child : children_) child->MarkPendingDestroy();
}

void GameObject::TearDown() {
  if (IsDestroyed()) return;
  pendingDestroy_ = true;
  for (const auto& component : components_) {
    scene_->LeavePhases(*component);
    scene_->Routines().StopAll(*component);
    scene_->Delayed().CancelAll(*component);
    if (component->live_) {
      component->live_ = false;
      Guarded(*component, "OnDisable", [&] { component->OnDisable(); });
    }
  }
  // A second pass, so OnDisable has run on the object's live components before the first
  // OnDestroy. A component that never woke gets no OnDestroy.
  for (const auto& component : components_) {
    if (component->awoken_) Guarded(*component, "OnDestroy", [&] { component->OnDestroy(); });
    component->MarkDestroyed();
  }
  // Left until now so that type look-ups made in OnDestroy can still find the components.
  for (const auto& component : components_) scene_->index_.Remove(*component);
  activeInHierarchy_ = false;
  MarkDestroyed();
  std::vector<std::shared_ptr<GameObject>> children = children_;
  for (const auto& child : children) child->TearDown();
}

}  // namespace engine
