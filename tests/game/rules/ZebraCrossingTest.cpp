/*
 * Plays out a driver's approach to a zebra crossing and checks what is booked, shown, slowed down
 * and cleared away. The car is put before the zone, in it or beyond it, while the test itself
 * moves two pedestrians from the pavement to the road and across, so the order of events is fully
 * scripted. Entering the zone sets the pedestrians walking; a pedestrian leaving the road earns
 * the reward, and a car leaving the zone before that earns the fine. The remaining tests cover the
 * hold on traffic, the slow motion of a teaching crossing, and hitting a pedestrian. Several
 * timings mix game time with real time, which differ tenfold at a scale of 0.1.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/rules/Crossing.h"
#include "game/rules/ZebraCrossing.h"
#include "tests/game/rules/CheckFixture.h"

namespace game::testing {
namespace {

constexpr engine::Vec3 kBeforeZone{0.0f, 0.0f, -20.0f};
constexpr engine::Vec3 kInZone{0.0f, 0.0f, 0.0f};
constexpr engine::Vec3 kPastCrossing{0.0f, 0.0f, 30.0f};
// The striped road: pedestrians walk across it along x at z = 10.
constexpr float kRoadZ = 10.0f;

// Idle until "Walk", fallen at "Dead"; the test moves the pedestrians itself.
std::shared_ptr<engine::AnimatorController> Walker() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState({"Idle", nullptr, 1.0f});
  controller->AddState({"Walking", nullptr, 1.0f});
  controller->AddState({"Fallen", nullptr, 1.0f});
  controller->AddTransition({"*", "Fallen", {{"Dead", true}}});
  // Requiring "Dead" to be false leaves a pedestrian with both parameters set only the way to
  // "Fallen".
  controller->AddTransition({"Idle", "Walking", {{"Walk", true}, {"Dead", false}}});
  return controller;
}

// A crossing zone at the origin on the approach to a zebra at z = 10, with two pedestrians
// waiting on its left pavement, the road between the pavements marked by a "Crossing" collider,
// verdicts worth +500 and -500 and a teaching prompt.
class ZebraRun : public CheckFixture {
 protected:
  void Build(engine::Scene& scene) override {
    MakeDrivable(scene);
    // The road is 12 wide around x = 0, so its edges lie at x = -6 and 6. Pedestrians wait at x =
    // -8 and finish at x = 8, clear of it on both sides. In depth it covers z = 8 to 12, which
    // takes in both walking lines, z = 10 and 11.5.
    engine::GameObject& road = MakeZone(scene, "Road", {0.0f, 0.0f, kRoadZ}, {12.0f, 4.0f, 4.0f});
    road.SetTag("Crossing");
    zebra_ = &MakeZone(scene, "Zebra", kInZone).AddComponent<ZebraCrossing>();
    zebra_->reward = MakeVerdict(scene, "LetThemCross", 500);
    zebra_->fine = MakeVerdict(scene, "DroveOn", -500);
    engine::GameObject& prompt = scene.CreateObject("Prompt");
    // Starts hidden, so a visible prompt proves that the zone showed it.
    prompt.SetActive(false);
    zebra_->tutorial = prompt;
    zebra_->character = true;
    for (int i = 0; i < 2; ++i) {
      engine::GameObject& person = scene.CreateObject("Person" + std::to_string(i));
      person.transform().SetPosition(PavementSpot(i));
      auto& body = person.AddComponent<engine::Rigidbody>();
      // Kinematic and free of gravity, the body stays exactly where the test puts it.
      body.SetIsKinematic(true);
      body.SetUseGravity(false);
      auto& box = person.AddComponent<engine::BoxCollider>();
      box.SetSize({0.6f, 1.8f, 0.6f});
      box.SetIsTrigger(true);
      auto& animator = person.AddComponent<engine::Animator>();
      animator.SetController(Walker());
      // Starts disabled; the hit test later expects it enabled, which shows that the hit switched
      // it on.
      person.AddComponent<engine::AudioSource>().SetEnabled(false);
      auto& crossing = person.AddComponent<Crossing>();
      crossing.WalkAnimation = animator;
      // The link runs both ways: each pedestrian knows its crossing and the crossing lists its
      // pedestrians. Both lists are filled in the same order, so index i means the same person in
      // each.
      crossing.cross = *zebra_;
      zebra_->Characters.push_back(person);
      people_.push_back(&crossing);
    }
  }
  // Person 0 stands at z = 10 and person 1 at z = 11.5, far enough apart that their 0.6 deep boxes
  // do not touch.
  static engine::Vec3 PavementSpot(int i) { return {-8.0f, 0.0f, kRoadZ + 1.5f * i}; }

  void Put(engine::Vec3 position) {
    MoveCar(position);
    Frames(3);
  }
  // Pedestrian `i` steps onto the road, then off it on the far side.
  void OnRoad(int i) {
    people_[i]->transform().SetPosition({0.0f, 0.0f, kRoadZ + 1.5f * i});
    Frames(3);
    // In a deep slow motion a physics step comes only every few frames.
    for (int frame = 0; frame < 40 && !people_[i]->onRoad(); ++frame) Frames(1);
    EXPECT_TRUE(people_[i]->onRoad());
  }
  // Waits for the road to be left, at most 40 more frames so that a failure cannot hang the test.
  // For a pedestrian who was never on the road the loop ends at once, which lets a case walk round
  // the road.
  void Across(int i) {
    people_[i]->transform().SetPosition({8.0f, 0.0f, kRoadZ + 1.5f * i});
    Frames(3);
    for (int frame = 0; frame < 40 && people_[i]->onRoad(); ++frame) Frames(1);
    EXPECT_FALSE(people_[i]->onRoad());
  }
  // Reads the animator's parameter, not the state it is in, so it is true as soon as walking is
  // requested.
  bool Walking(int i) const { return people_[i]->WalkAnimation->GetBool("Walk"); }
  bool Shown(const engine::Ref<engine::GameObject>& object) const { return object->activeSelf(); }

  // Valid only while the crossing exists. It leaves the scene about 4 s after the first verdict,
  // so later checks look it up by name.
  ZebraCrossing* zebra_ = nullptr;
  std::vector<Crossing*> people_;
};

// One scripted move each; the digit is the index of the pedestrian who moves.
enum class Act { Enter, Leave, Step0, Step1, Across0, Across1 };

struct CrossCase {
  const char* name;
  bool someoneCrossing;  // the scene's `character`
  std::vector<Act> acts;
  int reward;
  int fine;
};

void PrintTo(const CrossCase& c, std::ostream* out) {
  *out << c.name;
}

class ZebraVerdicts : public ZebraRun, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(ZebraVerdicts, TheFirstPedestrianAcrossRewardsAndLeavingBeforeThatFines) {
  const CrossCase& c = GetParam();
  Load();
  // Replaces the value from Build() before the car has moved, so the zone sees the case's value on
  // entry.
  zebra_->character = c.someoneCrossing;
  Put(kBeforeZone);
  for (Act act : c.acts) {
    switch (act) {
      case Act::Enter:
        Put(kInZone);
        // Checked in the nobody-crossing case too: the pedestrians set off whatever `character`
        // says.
        EXPECT_TRUE(Walking(0));
        EXPECT_TRUE(Walking(1));
        break;
      case Act::Leave:
        Put(kPastCrossing);
        break;
      case Act::Step0:
        OnRoad(0);
        break;
      case Act::Step1:
        OnRoad(1);
        break;
      case Act::Across0:
        Across(0);
        break;
      case Act::Across1:
        Across(1);
        break;
    }
  }
  EXPECT_EQ(manager_->reward, c.reward);
  EXPECT_EQ(manager_->fine, c.fine);
  // 4 s after the first verdict the verdicts, the pedestrians and the crossing are gone.
  engine::GameObject* person = &people_[0]->gameObject();
  // Fetched now because the crossing that holds this reference is gone after the wait, while the
  // verdict object itself is only hidden.
  engine::GameObject* verdict = zebra_->reward.TryGet();
  Run(4.1);
  if (c.reward != 0 || c.fine != 0) {
    EXPECT_EQ(scene().Find("Zebra"), nullptr);
    EXPECT_FALSE(person->activeSelf());
    EXPECT_FALSE(verdict->activeSelf());
  }
  // Checked again to show that nothing more was booked during the 4 s.
  EXPECT_EQ(manager_->reward, c.reward);
  EXPECT_EQ(manager_->fine, c.fine);
}

using enum Act;
// Reward and fine are booked independently: in driving_on_then_they_pass the fine comes on leaving
// and the reward still follows when the pedestrian gets across. A second person across adds
// nothing, and leaving after a reward costs nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZebraVerdicts,
    ::testing::Values(
        CrossCase{"waiting_until_across", true, {Enter, Step0, Across0, Leave}, 500, 0},
        CrossCase{"driving_on_then_they_pass", true, {Enter, Step0, Leave, Across0}, 500, -500},
        CrossCase{"driving_on_before_anyone_moved", true, {Enter, Leave}, 0, -500},
        CrossCase{
            "two_across_book_once", true, {Enter, Step0, Step1, Across0, Across1, Leave}, 500, 0},
        CrossCase{"nobody_crossing_never_fines", false, {Enter, Leave}, 0, 0},
        CrossCase{"a_walk_round_the_road_is_no_crossing", true, {Enter, Across0, Leave}, 0, -500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZebraRun, TheCrossingHoldsTrafficFromTheFirstStepUntilTheLastPersonIsAcross) {
  Load();
  Put(kBeforeZone);
  EXPECT_FALSE(zebra_->IsRed()) << "nobody has set off";
  Put(kInZone);
  EXPECT_TRUE(zebra_->IsRed()) << "set off, still on the pavement";
  OnRoad(0);
  OnRoad(1);
  Across(0);
  EXPECT_TRUE(zebra_->IsRed()) << "one still on the road";
  Across(1);
  EXPECT_FALSE(zebra_->IsRed());
  Put(kPastCrossing);
  EXPECT_FALSE(zebra_->IsRed());
}

TEST_F(ZebraRun, WithoutTutorThePedestriansWalkButTimeRunsOn) {
  Load();
  Put(kBeforeZone);
  EXPECT_FALSE(Walking(0));
  Put(kInZone);
  EXPECT_TRUE(Walking(0));
  EXPECT_TRUE(Walking(1));
  // Longer than the slowdown would need, so a scale still at 1 means none was started.
  Run(3.0);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(Shown(zebra_->tutorial));
}

TEST_F(ZebraRun, ATutorCrossingSlowsToATenthUntilThePromptIsDismissed) {
  Load();
  zebra_->tutor = true;
  Put(kBeforeZone);
  Put(kInZone);
  EXPECT_TRUE(Shown(zebra_->tutorial));
  // 0.5 s of game time slowing down to 0.1: about 1.3 s of real time.
  Run(1.0);
  // With the scale falling evenly over game time from 1 to 0.1, the real time is 0.5 / 0.9 × ln
  // 10, about 1.28 s. So 1 s is too early for the floor and 2 s is past it.
  EXPECT_GT(Scale(), 0.1f);
  Run(1.0);
  EXPECT_EQ(Scale(), 0.1f);
  // The slow motion has no time limit of its own; it lasts until used() is called.
  Run(20.0);
  EXPECT_EQ(Scale(), 0.1f);
  zebra_->used();
  EXPECT_FALSE(Shown(zebra_->tutorial));
  Run(2.0);
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(ZebraRun, ReenteringAfterTheDismissalRestoresInsteadOfSlowing) {
  Load();
  zebra_->tutor = true;
  Put(kBeforeZone);
  Put(kInZone);
  Run(2.0);
  zebra_->used();
  Run(2.0);
  ASSERT_EQ(Scale(), 1.0f);
  Put(kPastCrossing);  // fined: the crossing goes 4 s later
  EXPECT_EQ(manager_->fine, -500);
  Put(kInZone);
  EXPECT_TRUE(Shown(zebra_->tutorial));
  // Checks each frame, because a short dip in speed could be over before a single late check.
  for (int frame = 0; frame < 50; ++frame) {
    Frames(1);
    ASSERT_EQ(Scale(), 1.0f);
  }
}

TEST_F(ZebraRun, HittingAPedestrianInTheDeepSlowMotionFailsAfter3GameSeconds) {
  Load();
  zebra_->tutor = true;
  Put(kBeforeZone);
  Put(kInZone);
  Run(2.0);
  ASSERT_EQ(Scale(), 0.1f);
  OnRoad(0);
  MoveCar({0.0f, 0.0f, kRoadZ});
  Frames(30);  // a tenth of normal speed: a physics step every 10 frames
  ASSERT_TRUE(people_[0]->hit);
  EXPECT_FALSE(people_[1]->hit);
  EXPECT_TRUE(car_->GetComponent<engine::Rigidbody>()->isKinematic());
  EXPECT_FALSE(controls_->activeSelf());
  EXPECT_TRUE(people_[0]->WalkAnimation->GetBool("Dead"));
  EXPECT_TRUE(people_[0]->gameObject().GetComponent<engine::AudioSource>()->enabled());
  // 3 s of game time at a tenth of normal speed.
  Run(29.0);
  // 3 s of game time is 30 s of real time here. The 29 s and the few frames since the hit fall
  // short of that; 1.6 s more passes it.
  EXPECT_FALSE(failPanel_->activeSelf());
  Run(1.6);
  EXPECT_TRUE(failPanel_->activeSelf());
}

TEST_F(ZebraRun, ThePedestrianRunDownStaysAndStillFailsTheRunAfterTheCrossingIsGone) {
  Load();
  Put(kBeforeZone);
  Put(kInZone);
  OnRoad(0);
  Put({0.0f, 0.0f, 7.3f});  // over the line, still short of the pedestrian: fined
  EXPECT_EQ(manager_->fine, -500);
  Run(2.0);
  Put({0.0f, 0.0f, kRoadZ});
  ASSERT_TRUE(people_[0]->hit);
  // About 4.5 s after the fine, past the 4 s clean-up, but only 2.5 s after the hit. The next 1.0
  // s makes 3.5 s and passes the 3 s until failure, so that countdown must outlive the crossing.
  Run(2.5);  // the crossing clears itself away
  EXPECT_EQ(scene().Find("Zebra"), nullptr);
  EXPECT_TRUE(people_[0]->gameObject().activeSelf());
  EXPECT_FALSE(people_[1]->gameObject().activeSelf());
  Run(1.0);
  EXPECT_TRUE(failPanel_->activeSelf());
}

TEST_F(ZebraRun, OnlyThePlayersCarHitsAndOnlyTheRoadsEdgeCountsAsAcross) {
  Load();
  Put(kBeforeZone);
  engine::GameObject& other = MakeCar(scene(), "Traffic", "Untagged");
  other.transform().SetPosition(PavementSpot(0));
  Frames(3);
  EXPECT_FALSE(people_[0]->hit);
  EXPECT_FALSE(Walking(0));
  // Jumps from x = -8 to x = 8 without a stop on the road, so no reward is due and `character`
  // stays set.
  Across(0);  // round the road's end, never on it
  EXPECT_EQ(manager_->reward, 0);
  EXPECT_TRUE(zebra_->character);
}

}  // namespace
}  // namespace game::testing
