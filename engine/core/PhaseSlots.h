#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// The phase lists' and the type index's access to the slot numbers a component keeps for them.
struct PhaseSlots {
  // Slots 0..2 are the per-frame callbacks; this one is the component's place in its type's
  // list of the scene's component index.
  static constexpr int kIndexSlot = 3;
  static int32_t& Of(Component& component, int index) { return component.phaseSlot_[index]; }
  static int32_t& Bucket(Component& component) { return component.indexBucket_; }
};

}  // namespace engine
