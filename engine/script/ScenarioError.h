#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A scenario step that cannot be carried out against the scene as it is (no object at the path,
// no such component on it, a scene that will not load). The play stops there: what follows
// would only report the same fault again.
class ScenarioError : public std::runtime_error {
 public:
  explicit ScenarioError(const std::string& problem) : std::runtime_error(problem) {}
};

}  // namespace engine
