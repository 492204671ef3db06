#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Thrown when code uses a reference to an object that was never set or has been destroyed.
// The engine catches it at the callback boundary, so one broken reference costs one callback.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
