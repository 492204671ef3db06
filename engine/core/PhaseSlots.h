#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// The phase lists' access to the slot numbers a component keeps for them.
struct PhaseSlots {
  static int32_t& Of(Component& component, int index) { return component.phaseSlot_[index]; }
};

}  // namespace engine
