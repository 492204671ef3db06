/*
 * Keeps components in join order, and each component stores its own index here, so Add and Remove
 * need no search. A negative index means absent; Compact closes the holes and rewrites the
 * indexes.
 */
#include "engine/core/PhaseList.h"

#include "engine/core/PhaseSlots.h"

namespace engine {

void PhaseList::Add(Component& component) {
  int32_t& slot = PhaseSlots::Of(component, slotIndex_);
  if (slot >= 0) return;
  slot = static_cast<int32_t>(items_.size());
  items_.push_back(&component);
}

void PhaseList::Remove(Component& component) {
  int32_t& slot = PhaseSlots::Of(component, slotIndex_);
  if (slot < 0) return;
  items_[static_cast<size_t>(slot)] = nullptr;
  slot = -1;
  ++holes_;
  // Moving entries during a walk would make ForEach skip some. Otherwise, of 5 entries, 2 holes
  // stay and a third triggers compaction.
  if (walking_ == 0 && holes_ * 2 > items_.size()) Compact();
}

Component* PhaseList::First() const {
  for (Component* component : items_) {
    if (component) return component;
  }
  return nullptr;
}

void PhaseList::Clear() {
  for (Component* component : items_) {
    if (component) PhaseSlots::Of(*component, slotIndex_) = -1;
  }
  items_.clear();
  holes_ = 0;
}

void PhaseList::Compact() {
  size_t kept = 0;
  for (Component* component : items_) {
    if (component == nullptr) continue;
    PhaseSlots::Of(*component, slotIndex_) = static_cast<int32_t>(kept);
    items_[kept++] = component;
  }
  items_.resize(kept);
  holes_ = 0;
}

}  // namespace engine
