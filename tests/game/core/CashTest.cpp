/*
 * Seeds the store through Prefs, calls Cash, then reads the keys back, so that what a call returns
 * and what it leaves saved are both checked. The two parameterised suites cover adding and
 * purchasing row by row; plain tests cover the price check and how item keys are spelled. Each
 * cash test has an Engine of its own, so no balance carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "game/core/Cash.h"
#include "game/core/Keys.h"

namespace game {
namespace {

struct CashCase {
  int start;
  int delta;
  int expected;
};

class CashAddition : public ::testing::TestWithParam<CashCase> {
 protected:
  engine::Engine engine_;
};

// The returned total and the stored one are compared separately, so a sum clamped for the caller
// but saved wrapped would fail.
TEST_P(CashAddition, AddsAndSaturatesAtThe32BitLimits) {
  const CashCase& c = GetParam();
  engine::Prefs::SetInt("Cash", c.start);
  EXPECT_EQ(Cash::Add(c.delta), c.expected);
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), c.expected);
}

// The last row adds 2147483647 and -2147483648. Their true sum, -1, fits, so clamping just because
// an operand sits at a limit would fail.
INSTANTIATE_TEST_SUITE_P(
    Totals, CashAddition,
    ::testing::Values(CashCase{0, 2500, 2500},                // a completed run
                      CashCase{1000, -3000, -2000},           // fines beyond rewards
                      CashCase{INT_MAX - 10, 100, INT_MAX},   // would wrap to negative
                      CashCase{INT_MIN + 10, -100, INT_MIN},  // would wrap to positive
                      CashCase{INT_MAX, INT_MIN, -1}));       // within range at the edges

// The comparison is cash >= price: 5000 covers 5000 but not 5001, and a debt of 200 cannot cover
// even 1.
TEST(CashRule, APurchaseNeedsAtLeastThePrice) {
  engine::Engine engine;
  engine::Prefs::SetInt("Cash", -200);
  EXPECT_FALSE(Cash::CanAfford(1));
  engine::Prefs::SetInt("Cash", 5000);
  EXPECT_TRUE(Cash::CanAfford(5000));
  EXPECT_FALSE(Cash::CanAfford(5001));
}

struct PurchaseCase {
  int cash;
  int price;
  int ownedBefore;  // what the item's key holds
  bool bought;
  int cashAfter;
};

class CashPurchase : public ::testing::TestWithParam<PurchaseCase> {
 protected:
  engine::Engine engine_;
};

TEST_P(CashPurchase, ChargesOnlyForAnItemNotOwnedWhileTheCashCoversIt) {
  const PurchaseCase& c = GetParam();
  engine::Prefs::SetInt("Cash", c.cash);
  engine::Prefs::SetInt("Rim3", c.ownedBefore);
  EXPECT_EQ(Cash::Purchase(c.price, "Rim3"), c.bought);
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), c.cashAfter);
  // A purchase writes 1 over whatever the key held, so the row that starts at 2 ends at 1; a
  // refusal keeps the old value.
  EXPECT_EQ(engine::Prefs::GetInt("Rim3"), c.bought ? 1 : c.ownedBefore);
}

INSTANTIATE_TEST_SUITE_P(Confirmations, CashPurchase,
                         ::testing::Values(PurchaseCase{900, 900, 0, true, 0},       // down to 0
                                           PurchaseCase{899, 900, 0, false, 899},    // one short
                                           PurchaseCase{5000, 900, 1, false, 5000},  // owned
                                           PurchaseCase{-50, 900, 0, false, -50},    // in debt
                                           PurchaseCase{5000, 900, 2, true, 4100},   // odd value
                                           PurchaseCase{0, 0, 0, true, 0}));         // a free item

TEST(Keys, FamiliesAppendThePlainDecimalIndex) {
  EXPECT_EQ(keys::Family(keys::kLevels, 12), "Levels12");
  EXPECT_EQ(keys::Family(keys::kCar, 0), "car0");
  EXPECT_EQ(keys::Family(keys::kSpoiler, 14), "spoiler14");
}

}  // namespace
}  // namespace game
