/*
 * Keeps the coin balance in the preferences store and changes it inside atomic units. Purchase and
 * BookCompletedRun both call Add within a unit of their own, so the coins and the key belong to
 * the same change.
 */
#include "game/core/Cash.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Prefs.h"
#include "game/core/Keys.h"

namespace game {

int Cash::Get() {
  return engine::Prefs::GetInt(keys::kCash);
}

int Cash::Saturate(int64_t coins) {
  return static_cast<int>(
      std::clamp<int64_t>(coins, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Cash::Add(int delta) {
  int sum = 0;
  engine::Prefs::Atomically([&] {
    // The sum is formed in 64 bits, so 2147483647 + 1 gives 2147483648 and is then held at
    // 2147483647.
    sum = Saturate(static_cast<int64_t>(Get()) + delta);
    engine::Prefs::SetInt(keys::kCash, sum);
  });
  return sum;
}

int Cash::BookCompletedRun(int total, const std::string& completionKey) {
  int sum = 0;
  engine::Prefs::Atomically([&] {
    sum = Add(total);
    engine::Prefs::SetInt(completionKey, 1);
  });
  return sum;
}

bool Cash::Purchase(int price, const std::string& ownedKey) {
  bool bought = false;
  engine::Prefs::Atomically([&] {
    // Ownership and price are checked inside the unit, so a second confirmation finds the key at 1
    // and leaves with `bought` still false.
    if (engine::Prefs::GetInt(ownedKey) == 1 || !CanAfford(price)) return;
    Add(-price);
    engine::Prefs::SetInt(ownedKey, 1);
    bought = true;
  });
  return bought;
}

}  // namespace game
