/*
 * Runs the same three tests against a red light and a green light, which differ only in the
 * component added and the coins their verdict is worth. Each test loads a road scene, moves the
 * player's car or a taxi into the zone, and then checks two results side by side: whether the
 * verdict object is visible and what the manager has booked. Showing and booking belong together,
 * so an entry made while the verdict is still visible adds no coins.
 */
#include <functional>
#include <ostream>
#include <string>

#include "game/rules/GreenLight.h"
#include "game/rules/RedLight.h"
#include "tests/game/rules/RoadFixture.h"

namespace game::testing {

namespace {

constexpr engine::Vec3 kInZone{0.0f, 0.0f, 0.0f};

// A zone of one kind with its verdict object worth `coins`.
struct ZoneCase {
  // Also used as the suffix of the generated test name, so it must be unique and hold only
  // letters, digits and underscores.
  const char* name;
  int coins;
  std::function<VerdictZone&(engine::GameObject& zone, engine::GameObject& verdict)> add;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ZoneCase& c, std::ostream* out) {
  *out << c.name;
}

class FixedVerdictZone : public RoadFixture, public ::testing::WithParamInterface<ZoneCase> {
 protected:
  void Build(engine::Scene& scene) override {
    verdict_ = &MakeVerdict(scene, "Verdict", GetParam().coins);
    zone_ = &GetParam().add(MakeZone(scene, "Zone", kInZone), *verdict_);
    taxi_ = &MakeCar(scene, "Taxi", "Untagged");
  }
  // Ends outside the zone so that a second call counts as a new entry. The two frames after each
  // move give physics time to notice it.
  void DriveThrough() {
    MoveCar(kInZone);
    Frames(2);
    MoveCar(kAway);
    Frames(2);
  }
  // What the zone has booked, reward or fine.
  int Booked() const { return manager_->reward + manager_->fine; }

  // These three are null until Load() has run Build().
  engine::GameObject* verdict_ = nullptr;
  VerdictZone* zone_ = nullptr;
  engine::GameObject* taxi_ = nullptr;
};

TEST_P(FixedVerdictZone, EachEntryShowsTheVerdictFor3Seconds) {
  Load();
  Frames(1);
  DriveThrough();
  EXPECT_TRUE(verdict_->activeSelf());
  EXPECT_EQ(Booked(), GetParam().coins);
  Run(2.8);
  EXPECT_TRUE(verdict_->activeSelf());
  Run(0.2);
  EXPECT_FALSE(verdict_->activeSelf());

  DriveThrough();  // no state: the next visit judges the same
  EXPECT_TRUE(verdict_->activeSelf());
  EXPECT_EQ(Booked(), 2 * GetParam().coins);
}

TEST_P(FixedVerdictZone, TwoEntriesWithin3SecondsKeepOneShowingThatTheFirstHidesOnTime) {
  Load();
  Frames(1);
  DriveThrough();
  Run(1.5);
  DriveThrough();
  EXPECT_TRUE(verdict_->activeSelf());
  EXPECT_EQ(Booked(), GetParam().coins);  // shown once: booked once
  Run(1.4);                               // just past 3 s after the first entry
  EXPECT_FALSE(verdict_->activeSelf());
  Run(2.0);  // the second entry's `off` finds it hidden already
  EXPECT_FALSE(verdict_->activeSelf());
  EXPECT_EQ(Booked(), GetParam().coins);
}

TEST_P(FixedVerdictZone, TrafficIsNotJudged) {
  Load();
  Frames(1);
  taxi_->transform().SetPosition(kInZone);
  Run(1.0);
  EXPECT_FALSE(verdict_->activeSelf());
  EXPECT_EQ(Booked(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FixedVerdictZone,
    ::testing::Values(
        ZoneCase{"RedLight", -500,
                 [](engine::GameObject& zone, engine::GameObject& verdict) -> VerdictZone& {
                   // The explicit return type on the lambda matters: without it the light would be
                   // deduced as a by-value copy, not a reference to the component in the scene.
                   auto& light = zone.AddComponent<RedLight>();
                   light.fine = verdict;
                   return light;
                 }},
        ZoneCase{"GreenLight", 1000,
                 [](engine::GameObject& zone, engine::GameObject& verdict) -> VerdictZone& {
                   auto& light = zone.AddComponent<GreenLight>();
                   light.reward = verdict;
                   return light;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
