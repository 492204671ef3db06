#pragma once

#include <cstdint>

namespace game {

// The player's coins change only by whole-number additions: a completed run's total and the
// negated price of a confirmed purchase. Each is a read of "Cash" followed at once by a write.
class Cash {
 public:
  static int Get();
  // Adds `delta` (negative to spend) and returns the new amount. A sum beyond the 32-bit range
  // stays at the limit instead of wrapping round to the other sign.
  static int Add(int delta);
  // The one purchase rule: a price is payable when the cash is at least the price.
  static bool CanAfford(int price) { return Get() >= price; }
  // A wide sum of coins held to the 32-bit range, so totals never wrap round to the other sign.
  static int Saturate(int64_t coins);
};

}  // namespace game
