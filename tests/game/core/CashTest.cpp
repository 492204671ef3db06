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

TEST_P(CashAddition, AddsAndSaturatesAtThe32BitLimits) {
  const CashCase& c = GetParam();
  engine::Prefs::SetInt("Cash", c.start);
  EXPECT_EQ(Cash::Add(c.delta), c.expected);
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Totals, CashAddition,
    ::testing::Values(CashCase{0, 2500, 2500},                // a completed run
                      CashCase{1000, -3000, -2000},           // fines beyond rewards
                      CashCase{INT_MAX - 10, 100, INT_MAX},   // would wrap to negative
                      CashCase{INT_MIN + 10, -100, INT_MIN},  // would wrap to positive
                      CashCase{INT_MAX, INT_MIN, -1}));       // within range at the edges

TEST(CashRule, APurchaseNeedsAtLeastThePrice) {
  engine::Engine engine;
  engine::Prefs::SetInt("Cash", -200);
  EXPECT_FALSE(Cash::CanAfford(1));
  engine::Prefs::SetInt("Cash", 5000);
  EXPECT_TRUE(Cash::CanAfford(5000));
  EXPECT_FALSE(Cash::CanAfford(5001));
}

TEST(Keys, FamiliesAppendThePlainDecimalIndex) {
  EXPECT_EQ(keys::Family(keys::kLevels, 12), "Levels12");
  EXPECT_EQ(keys::Family(keys::kCar, 0), "car0");
  EXPECT_EQ(keys::Family(keys::kSpoiler, 14), "spoiler14");
}

}  // namespace
}  // namespace game
