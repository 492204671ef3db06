#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace engine {

class Collider;
struct Collision;
class GameObject;
class Scene;
class Transform;

// Which per-frame callbacks a component type overrides, so the frame only visits those that
// have work to do.
enum CallbackMask : uint32_t {
  kCallsFixedUpdate = 1u << 0,
  kCallsUpdate = 1u << 1,
  kCallsLateUpdate = 1u << 2,
};

// Something attached to a scene object. The engine calls its lifecycle callbacks: Awake and
// OnEnable when the object becomes active, Start in the next start phase, then the per-frame and
// per-physics-step callbacks while it is enabled and active, OnDisable and OnDestroy at the end.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;

  // The registered type description (name, fields, operations).
  const TypeInfo& Type() const { return *type_; }
  const std::string& TypeName() const { return type_->name; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, its object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return started_; }
  bool HasAwoken() const { return awoken_; }

  // "<Type> on <object path>", for logs.
  std::string Describe() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

 protected:
  Component() = default;
  // Components that cannot be switched off (Transform) say so.
  virtual bool CanBeDisabled() const { return true; }

 private:
  friend class GameObject;
  friend class Scene;
  friend struct PhaseSlots;

  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint32_t callbacks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  // Whether OnEnable ran without a matching OnDisable yet.
  bool live_ = false;
  // Slots in the scene's per-phase lists and in its by-type index, or -1.
  int32_t phaseSlot_[4] = {-1, -1, -1, -1};
  // The component's type list in the scene's index, or -1 when not indexed.
  int32_t indexBucket_ = -1;
};

template <class T>
constexpr uint32_t CallbackMaskOf() {
  uint32_t mask = 0;
  if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kCallsFixedUpdate;
  if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kCallsUpdate;
  if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kCallsLateUpdate;
  return mask;
}

}  // namespace engine
