/*
 * Tests the gate and the crane by setting the player's car in and out of their trigger zones and
 * reading back the animators, the drag and the on-screen controls. Open adds both props to a
 * freshly opened mission, and PlaceCar then triggers entries and exits. The gate follows the car's
 * presence, while the crane's hold runs on a timer from the moment of entry, so the order and
 * length of the waits matter only for the crane.
 */
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "game/rules/Barrier.h"
#include "game/rules/CraneTrigger.h"
#include "game/rules/RulesComponents.h"
#include "tests/game/parking/MissionFixture.h"

namespace game::testing {
namespace {

// Gives an Animator the one parameter a test reads back with GetBool, plus a single Idle state.
std::shared_ptr<engine::AnimatorController> BoolController(const char* parameter) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter(parameter);
  controller->AddState({"Idle", nullptr, 1.0f});
  return controller;
}

// The car drives straight along +z from the mission's start through a gate 10 m ahead and a
// crane zone 30 m ahead (beyond the spot, so the spot never ends the run).
class Props : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    RegisterRulesComponents();
  }

  // Hides the fixture's Open, so tests in this class can choose only the mission, not the scene or
  // the car. The props belong to the opened scene and are built anew on each call.
  void Open(int mission) {
    MissionFixture::Open(mission);
    engine::Scene& s = scene();
    engine::GameObject& gate = s.CreateObject("Gate");
    gate.transform().SetPosition(StartOf(mission) + engine::Vec3{0, 0, 10});
    auto& gateZone = gate.AddComponent<engine::BoxCollider>();
    gateZone.SetSize({4, 3, 6});
    gateZone.SetIsTrigger(true);
    boom_ = &gate.AddComponent<engine::Animator>();
    boom_->SetController(BoolController("Open"));
    engine::GameObject& officer = s.CreateObject("Officer", &gate);
    salute_ = &officer.AddComponent<engine::Animator>();
    salute_->SetController(BoolController("Salute"));
    Barrier& barrier = gate.AddComponent<Barrier>();
    // Only the officer's animator is handed over. The boom's animator sits on the gate object
    // itself, next to the Barrier.
    barrier.policewoman = engine::Ref<engine::Animator>(salute_);

    engine::GameObject& crane = s.CreateObject("CraneZone");
    // The zone centres are 10 m and 40 m ahead, far enough apart that a car placed in one is clear
    // of the other.
    crane.transform().SetPosition(StartOf(mission) + engine::Vec3{0, 0, 40});
    auto& craneZone = crane.AddComponent<engine::BoxCollider>();
    craneZone.SetSize({4, 3, 6});
    craneZone.SetIsTrigger(true);
    engine::GameObject& arm = s.CreateObject("Crane");
    craneAnim_ = &arm.AddComponent<engine::Animator>();
    // Starts disabled, so that enabled() tells whether the trigger has set the crane going.
    craneAnim_->SetEnabled(false);
    crane.AddComponent<CraneTrigger>().anim = engine::Ref<engine::Animator>(craneAnim_);
    Frames(1);
  }

  // Puts the car, at rest, `ahead` metres in front of the mission's start.
  void PlaceCar(float ahead) {
    // A moved body keeps its velocity and would drift out of the place the test chose, so it is
    // stopped first. The frames afterwards let the zones notice the entry or exit.
    car().rb->SetVelocity({});
    car().transform().SetPosition(StartOf(MainMenuSelections::MissionNo) +
                                  engine::Vec3{0, 0, ahead});
    Frames(2);
  }
  bool GateOpen() const { return boom_->GetBool("Open"); }
  bool Saluting() const { return salute_->GetBool("Salute"); }

  // Not owned: these point into the opened scene and are valid only as long as it stays loaded.
  engine::Animator* boom_ = nullptr;
  engine::Animator* salute_ = nullptr;
  engine::Animator* craneAnim_ = nullptr;
};

TEST_F(Props, TheGateOpensAndTheOfficerSalutesWhileTheCarIsInsideEvenStandingStill) {
  Open(0);
  EXPECT_FALSE(GateOpen());
  EXPECT_FALSE(Saluting());
  PlaceCar(9);  // half inside the zone, at rest
  EXPECT_TRUE(GateOpen());
  EXPECT_TRUE(Saluting());
  Seconds(5);
  EXPECT_TRUE(GateOpen()) << "a car standing in the gate keeps it open";
  EXPECT_TRUE(Saluting());
  PlaceCar(0);
  EXPECT_FALSE(GateOpen());
  EXPECT_FALSE(Saluting());
  PlaceCar(10);
  EXPECT_TRUE(GateOpen()) << "every entry opens it again";
}

TEST_F(Props, OnlyThePlayersCarMovesTheGateAndTheCrane) {
  Open(0);
  for (float ahead : {10.0f, 40.0f}) {
    engine::GameObject& stranger = scene().CreateObject("Stranger");
    stranger.transform().SetPosition(StartOf(0) + engine::Vec3{3, 0, ahead});
    stranger.AddComponent<engine::Rigidbody>();
    stranger.AddComponent<engine::BoxCollider>().SetSize({1.8f, 1.2f, 4});
  }
  Frames(3);
  EXPECT_FALSE(GateOpen());
  EXPECT_FALSE(Saluting());
  EXPECT_FALSE(craneAnim_->enabled());
  EXPECT_TRUE(Shown("Canvas/Controls"));
}

TEST_F(Props, TheCraneHoldsTheCarForFifteenSecondsAndLeavingTheZoneEndsNothing) {
  Open(1);
  PlaceCar(40);
  EXPECT_TRUE(craneAnim_->enabled());
  EXPECT_FLOAT_EQ(car().rb->drag(), 1.0f);
  EXPECT_FALSE(Shown("Canvas/Controls"));
  // Leaving does not cut the hold short. The end is counted from the entry, so it falls between
  // the 14.8 s and the 15.1 s checked below.
  PlaceCar(0);
  Seconds(14.8);
  EXPECT_TRUE(craneAnim_->enabled());
  EXPECT_FLOAT_EQ(car().rb->drag(), 1.0f);
  EXPECT_FALSE(Shown("Canvas/Controls"));
  Seconds(0.3);
  EXPECT_FALSE(craneAnim_->enabled());
  EXPECT_FLOAT_EQ(car().rb->drag(), 0.0f);
  EXPECT_TRUE(Shown("Canvas/Controls"));
}

TEST_F(Props, EnteringTheCraneZoneTwiceEndsTheHoldOnTheFirstEntrysTimeAndAgainOnTheSecond) {
  Open(0);
  PlaceCar(40);
  Seconds(5);
  PlaceCar(0);
  PlaceCar(40);  // the second entry, about 5 s after the first
  // About 14.9 s after the first entry, so still held; the next 0.2 s take it past 15 s.
  Seconds(10.0 - 0.2);
  EXPECT_FALSE(Shown("Canvas/Controls"));
  Seconds(0.2);
  EXPECT_TRUE(Shown("Canvas/Controls")) << "the first entry's end comes 15 s after it";
  EXPECT_FALSE(craneAnim_->enabled());
  EXPECT_FLOAT_EQ(car().rb->drag(), 0.0f);
  // The first end has already restored everything, so the held state is put back by hand. Without
  // this the second end, about 20 s after the first entry, would leave no trace to check.
  run().Controls->SetActive(false);
  craneAnim_->SetEnabled(true);
  car().rb->SetDrag(1.0f);
  Seconds(5.1);
  EXPECT_TRUE(Shown("Canvas/Controls")) << "the second entry's end repeats the restore";
  EXPECT_FALSE(craneAnim_->enabled());
  EXPECT_FLOAT_EQ(car().rb->drag(), 0.0f);
}

TEST_F(Props, PausingUnderTheCraneAndResumingGivesTheControlsBackEarly) {
  Open(0);
  PlaceCar(40);
  ASSERT_FALSE(Shown("Canvas/Controls"));
  run().Pause();
  Seconds(20);  // paused: the crane's end waits
  EXPECT_TRUE(craneAnim_->enabled());
  run().Resume();
  EXPECT_TRUE(Shown("Canvas/Controls"));
  EXPECT_TRUE(craneAnim_->enabled()) << "the crane still swings until its own end";
  // The 20 paused seconds did not count, so nearly all of the 15 s hold was still to run at
  // Resume. Resume gave back the controls without stopping that timer.
  Seconds(15.1);
  EXPECT_FALSE(craneAnim_->enabled());
}

}  // namespace
}  // namespace game::testing
