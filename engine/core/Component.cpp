/*
 * Ties a component to its game object: scene and transform look-ups go through the owner, and
 * switching a component on or off is handed to it.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const {
  return gameObject_->transform();
}

Scene& Component::scene() const {
  return gameObject_->scene();
}

void Component::SetEnabled(bool enabled) {
  if (!CanBeDisabled() || enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; GameObject::Activate reads it when the object
  // becomes active, and OnEnable runs then.
  if (gameObject_ == nullptr || !gameObject_->activeInHierarchy()) return;
  if (enabled) {
    gameObject_->EnableComponent(*this);
  } else {
    gameObject_->DisableComponent(*this);
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy() &&
         !gameObject_->IsPendingDestroy() && !destroyQueued_ && !IsDestroyed();
}

std::string Component::Describe() const {
  std::string type = type_ ? type_->name : std::string("Component");
  return type + " on '" + (gameObject_ ? gameObject_->Path() : std::string("?")) + "'";
}

}  // namespace engine
