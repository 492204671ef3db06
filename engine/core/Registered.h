#pragma once

#include "engine/core/Ref.h"

namespace engine {

// Registers `self` in a static instance slot if none is registered or the registered one is
// dead (statics outlive scene loads). Returns whether `self` is now the instance.
template <class T>
bool RegisterInstance(Ref<T>& slot, T& self) {
  if (!slot.IsAlive()) slot = Ref<T>(&self);
  return slot.TryGet() == &self;
}

}  // namespace engine
