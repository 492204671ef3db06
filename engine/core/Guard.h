#pragma once

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

// The exception boundary around every callback into game code: a failure is logged with the
// component's type, its object and the callback, and the frame goes on with the next callback.
template <class Fn>
bool Guarded(const Component& component, const char* callback, Fn&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& error) {
    Log::Error(component.Describe() + " failed in " + callback + ": " + error.what());
  } catch (...) {
    Log::Error(component.Describe() + " failed in " + callback + ": unknown exception");
  }
  return false;
}

}  // namespace engine
