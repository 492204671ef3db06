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
  // The purchase rule every shop follows, in two halves. The buy check: a price is payable when
  // the cash is at least the price (equal is enough); it takes nothing.
  static bool CanAfford(int price) { return Get() >= price; }
  // The confirmation: takes `price` and writes 1 under `ownedKey`, as one unit, but only for an
  // item not owned yet and only while the cash still covers the price, so a confirmation panel
  // left open and pressed again charges nothing. Returns whether it bought; otherwise nothing
  // changed.
  static bool Purchase(int price, const std::string& ownedKey);
  // A wide sum of coins held to the 32-bit range, so totals never wrap round to the other sign.
  static int Saturate(int64_t coins);
};

}  // namespace game
