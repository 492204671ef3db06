#pragma once

#include <cstdint>
#include <string>

namespace game {

// The player's coins change only by whole-number additions: a completed run's total and the
// negated price of a confirmed purchase. Each is a read of "Cash" followed at once by a write,
// as one unit of the store, so two copies of the game adding at once lose none of each other's
// coins.
class Cash {
 public:
  static int Get();
  // Adds `delta` (negative to spend) and returns the new amount. A sum beyond the 32-bit range
  // stays at the limit instead of wrapping round to the other sign.
  static int Add(int delta);
  // A completed run: its total into the cash, then its completion key ("Levels" + L) set to 1,
  // as one unit, so that no kill leaves the level unlocked without its coins or the coins
  // without the level. Returns the new amount.
  static int BookCompletedRun(int total, const std::string& completionKey);
  // The one purchase rule: a price is payable when the cash is at least the price.
  static bool CanAfford(int price) { return Get() >= price; }
  // A wide sum of coins held to the 32-bit range, so totals never wrap round to the other sign.
  static int Saturate(int64_t coins);
};

}  // namespace game
