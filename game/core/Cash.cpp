#include "game/core/Cash.h"

#include <cstdint>
#include <limits>

#include "engine/core/Prefs.h"
#include "game/core/Keys.h"

namespace game {

int Cash::Get() {
  return engine::Prefs::GetInt(keys::kCash);
}

int Cash::Add(int delta) {
  const int64_t sum = static_cast<int64_t>(Get()) + delta;
  const int64_t low = std::numeric_limits<int>::min();
  const int64_t high = std::numeric_limits<int>::max();
  const int saturated = static_cast<int>(sum < low ? low : (sum > high ? high : sum));
  engine::Prefs::SetInt(keys::kCash, saturated);
  return saturated;
}

}  // namespace game
