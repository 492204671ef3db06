#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputCodes.h"

namespace engine {

// Keys by the names scenarios write: the enum's own names (A, Alpha1, Return, LeftArrow, F5),
// and Enter for Return.
class KeyNames {
 public:
  static std::optional<Key> Find(std::string_view name);
  static std::vector<std::string> All();
};

}  // namespace engine
