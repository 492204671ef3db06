/*
 * Drives the level-0 tutorial through the calls its buttons and zones make, and checks what it
 * shows, how fast game time runs and when normal speed returns. The step tests call StartVehicle,
 * SeatBelt and then ButtonOn once per zone, in that order, and compare the indices of the active
 * buttons and notifications. The slow-motion tests start a zone with ButtonOn, let real time pass
 * and read the global time scale, which pausing and other slow motions also write. The last suite
 * finishes levels 0 and 1 and checks that the tutorial is gone from both.
 */
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/school/SlowMotion.h"
#include "tests/game/run/RunFixture.h"

namespace game::testing {
namespace {

constexpr double kRealFrame = 0.02;

class Tutorial : public RunFixture {
 protected:
  // The base set-up comes first, because OpenRoute opens a scene on the engine it prepares. Level
  // 0 is the level where the tutorial shows.
  void SetUp() override {
    RunFixture::SetUp();
    OpenRoute(0, 1);
  }
  // Collects the indices of the items whose own active flag is set, whatever their parents' state.
  // The name hides the fixture's path-based Shown, so the tests here have to write
  // SchoolFixture::Shown for that one.
  std::set<int> Shown(const engine::List<engine::Ref<engine::GameObject>>& items) const {
    std::set<int> shown;
    for (int i = 0; i < items.Count(); ++i) {
      if (items[i]->activeSelf()) shown.insert(i);
    }
    return shown;
  }
  std::string Overlay() const {
    return tutorial_->Black->gameObject().GetComponent<engine::Animator>()->GetCurrentState();
  }
  // Real seconds pass whatever the time scale; frames are real frames.
  void RealSeconds(double seconds) { engine_.RunFor(seconds, kRealFrame); }
};

TEST_F(Tutorial, LevelZeroStartsItWithTheNormalControlsOffAndTheTutorialSetKeepingItsLayout) {
  ASSERT_TRUE(SchoolFixture::Shown("Canvas/Tutorial"));
  EXPECT_EQ(StartTutorial::Instance.TryGet(), tutorial_);
  EXPECT_FALSE(tutorial_->ControlButtons1->enabled());
  EXPECT_TRUE(tutorial_->ControlButtons2->enabled());
  EXPECT_TRUE(tutorial_->ControlButtons2->Tutorial);
  EXPECT_FALSE(tutorial_->ControlButtons1->Tutorial);
}

TEST_F(Tutorial, WalksThroughItsButtonsAndSlowsDownAtEachZone) {
  struct Row {
    const char* moment;
    // Which of the tutorial's operations the player's press calls (none at the start).
    std::function<void(StartTutorial&)> press;
    std::set<int> buttons;
    std::set<int> notifications;
    float timeScale;
    const char* overlay;
  };
  // The rows run in order on one tutorial, so each starts from what the one before left. Buttons
  // add up from the first zone on, {2} to {2, 3} to {2, 3, 4}, while one notification replaces
  // another. The third zone changes neither list but still slows time.
  const std::vector<Row> sequence = {
      {"level start", nullptr, {0}, {0}, 1.0f, "Clear"},
      {"StartVehicle", [](StartTutorial& t) { t.StartVehicle(); }, {1}, {1}, 1.0f, "Clear"},
      {"SeatBelt", [](StartTutorial& t) { t.SeatBelt(); }, {2}, {2}, 1.0f, "Clear"},
      {"first zone", [](StartTutorial& t) { t.ButtonOn(); }, {2, 3}, {3}, 0.25f, "Black In"},
      {"second zone", [](StartTutorial& t) { t.ButtonOn(); }, {2, 3, 4}, {4}, 0.25f, "Black In"},
      {"third zone", [](StartTutorial& t) { t.ButtonOn(); }, {2, 3, 4}, {4}, 0.25f, "Black In"},
  };
  for (const Row& row : sequence) {
    SCOPED_TRACE(row.moment);
    // The first row's nullptr gives an empty std::function, which tests false, so nothing is
    // pressed.
    if (row.press) row.press(*tutorial_);
    EXPECT_EQ(Shown(tutorial_->Button), row.buttons);
    EXPECT_EQ(Shown(tutorial_->Notification), row.notifications);
    EXPECT_EQ(engine::Time::TimeScale(), row.timeScale);
    Frames(1);
    EXPECT_EQ(Overlay(), row.overlay);
    if (row.timeScale != 1.0f) {
      RealSeconds(2.1);  // each zone's slow motion is over before the next
      EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
      EXPECT_EQ(Overlay(), "Black Out");
    }
  }
}

// The dashboard's belt button works from the start: a belt fastened before the tutorial asks
// for it, or while it asks, turns its step into one that says so and only moves on.
class TutorialBelt : public Tutorial, public ::testing::WithParamInterface<bool> {};

TEST_P(TutorialBelt, ABeltAlreadyOnIsNotAskedForAgain) {
  const bool beforeTheStep = GetParam();
  engine::Scene& s = *engine_.ActiveScene();
  engine::Text& label =
      s.CreateObject("Label", tutorial_->Button[1].TryGet()).AddComponent<engine::Text>();
  engine::Text& note =
      s.CreateObject("Text", tutorial_->Notification[1].TryGet()).AddComponent<engine::Text>();
  label.SetText("Fasten the seat belt");
  note.SetText("Now fasten your seat belt");
  if (beforeTheStep) {
    car().seatbelt = true;
    Frames(1);
    EXPECT_EQ(label.text(), "Fasten the seat belt") << "not retold before its step shows";
  }
  tutorial_->StartVehicle();
  Frames(1);
  if (!beforeTheStep) {
    EXPECT_EQ(label.text(), "Fasten the seat belt");
    car().seatbelt = true;
    Frames(1);
  }
  EXPECT_EQ(label.text(), tutorial_->beltOnButtonText);
  EXPECT_EQ(note.text(), tutorial_->beltOnNoteText);
  // The step's button still has to be pressed to move on to index 2, and pressing it must leave
  // the belt on.
  tutorial_->SeatBelt();
  EXPECT_EQ(Shown(tutorial_->Button), (std::set<int>{2}));
  EXPECT_EQ(Shown(tutorial_->Notification), (std::set<int>{2}));
  EXPECT_TRUE(car().seatbelt);
}

INSTANTIATE_TEST_SUITE_P(Fastened, TutorialBelt, ::testing::Values(true, false),
                         [](const auto& info) {
                           return std::string(info.param ? "BeforeItsStep" : "WhileItShows");
                         });

TEST_F(Tutorial, AZoneRunsAtQuarterSpeedForExactlyTwoRealSeconds) {
  const double gameBefore = engine::Time::Now();
  tutorial_->ButtonOn();
  // 98 frames of 0.02 s, just short of the end; the 0.04 s below adds two more and reaches 100
  // frames, exactly 2 s.
  RealSeconds(1.96);
  EXPECT_EQ(engine::Time::TimeScale(), 0.25f);
  EXPECT_EQ(Overlay(), "Black In");
  RealSeconds(0.04);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(Overlay(), "Black Out");
  // Two real seconds at quarter speed are 2 * 0.25 = 0.5 game seconds. The tolerance of 0.03
  // leaves room for one frame of 0.02 at full speed.
  EXPECT_NEAR(engine::Time::Now() - gameBefore, 0.5, 0.03);
}

TEST_F(Tutorial, TheEndOfTheSlowMotionLeavesAPausedGamePausedAndStillFadesTheOverlay) {
  tutorial_->ButtonOn();
  RealSeconds(0.5);
  manager().Pause();
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  // 0.5 + 1.6 = 2.1 real seconds since the zone, so its end falls inside the pause. Restoring
  // speed 1 there would set the game moving behind the pause panel.
  RealSeconds(1.6);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_EQ(Overlay(), "Black Out");
  EXPECT_TRUE(SchoolFixture::Shown("Canvas/PausePanel"));
  manager().Resume();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(Tutorial, TwoZonesWithinTwoSecondsEachEndTheirOwnSlowMotion) {
  tutorial_->ButtonOn();
  RealSeconds(1.0);
  // The second zone starts at 1.0 s and so ends at 3.0 s, a second after the first.
  tutorial_->ButtonOn();
  RealSeconds(1.1);  // 2 s after the first zone
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(Overlay(), "Black Out");
  // Slowed to quarter speed again meanwhile, the second zone's wait still ends on its own time.
  engine::Time::SetTimeScale(0.25f);
  // 1.0 + 1.1 + 0.8 = 2.9 s, still before the second zone's end at 3.0; the next 0.2 s pass it.
  RealSeconds(0.8);
  EXPECT_EQ(engine::Time::TimeScale(), 0.25f);
  RealSeconds(0.2);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// A speed someone else set meanwhile (a teaching prompt's slow motion) is not the tutorial's
// to undo.
TEST_F(Tutorial, TheEndOfTheSlowMotionLeavesAnotherSlowMotionAlone) {
  tutorial_->ButtonOn();
  RealSeconds(1.0);
  engine::Time::SetTimeScale(0.5f);
  RealSeconds(1.1);
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
  EXPECT_EQ(Overlay(), "Black Out");
}

// The tutorial holds its slow motion while a zone's two real seconds run, and only then, even
// when it is switched off and on again meanwhile.
TEST_F(Tutorial, ItHoldsItsSlowMotionOnlyWhileAZoneRuns) {
  for (const bool switchedOff : {false, true}) {
    SCOPED_TRACE(switchedOff ? "switched off and on meanwhile" : "left alone");
    EXPECT_EQ(tutorial_->HeldTimeScale(), std::nullopt);
    tutorial_->ButtonOn();
    EXPECT_EQ(tutorial_->HeldTimeScale(), StartTutorial::kZoneTimeScale);
    RealSeconds(1.0);
    if (switchedOff) {
      tutorial_->SetEnabled(false);
      tutorial_->SetEnabled(true);
    }
    RealSeconds(1.1);
    EXPECT_EQ(tutorial_->HeldTimeScale(), std::nullopt);
    EXPECT_EQ(SlowMotion::SpeedAfter(*engine_.ActiveScene(), nullptr), 1.0f);
  }
}

// Another part of the level holding its own slow motion, as a teaching prompt left up does.
class HeldSlowMotion : public SlowMotion {
 public:
  std::optional<float> HeldTimeScale() const override { return held; }
  std::optional<float> held;
};

TEST_F(Tutorial, AZoneGivesBackASlowMotionStillHeldAndNeverSpeedsOneUp) {
  struct Row {
    float held;
    float duringTheZone;
  };
  // During a zone the slower of the two speeds wins: min(0.5, 0.25) = 0.25, while min(0.1, 0.25) =
  // 0.1. Afterwards the prompt's own speed must be back, not 1.
  for (const Row row : {Row{0.5f, 0.25f}, Row{0.1f, 0.1f}}) {
    SCOPED_TRACE(row.held);
    HeldSlowMotion& prompt =
        engine_.ActiveScene()->CreateObject("Prompt").AddComponent<HeldSlowMotion>();
    prompt.held = row.held;
    // HeldSlowMotion only reports a speed, so the test has to set the time scale itself.
    engine::Time::SetTimeScale(row.held);
    tutorial_->ButtonOn();
    RealSeconds(1.0);
    EXPECT_EQ(engine::Time::TimeScale(), row.duringTheZone);
    RealSeconds(1.1);
    EXPECT_EQ(engine::Time::TimeScale(), row.held);
    EXPECT_EQ(Overlay(), "Black Out");
    // Removed before the next row, or this prompt would still report its speed beside the new one.
    engine_.ActiveScene()->Destroy(prompt.gameObject());
    engine::Time::SetTimeScale(1.0f);
    Frames(1);
  }
}

TEST_F(Tutorial, AnOverlayWithoutAnimatorIsReportedAndTheStepStillHappens) {
  tutorial_->Black->gameObject().GetComponent<engine::Animator>()->SetEnabled(false);
  engine_.ActiveScene()->Destroy(*tutorial_->Black->gameObject().GetComponent<engine::Animator>());
  Frames(1);
  // ButtonOn comes first here, without StartVehicle and SeatBelt, so notification 0 is still up
  // beside the zone's 3.
  tutorial_->ButtonOn();
  EXPECT_TRUE(engine::Log::Saw("the overlay has no Animator", engine::LogLevel::Error));
  EXPECT_EQ(Shown(tutorial_->Notification), (std::set<int>{0, 3}));  // taken out of order
  EXPECT_EQ(engine::Time::TimeScale(), 0.25f);
}

// Finishing a level ends the tutorial only in level 0.
class TutorialAtTheFinish : public RunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialAtTheFinish, OnlyLevelZeroHidesIt) {
  const int level = GetParam();
  OpenRoute(level, 1);
  const bool shownBefore = SchoolFixture::Shown("Canvas/Tutorial");
  // In level 1 the tutorial is hidden from the start, so that case mainly checks that finishing
  // logs no missing reference.
  EXPECT_EQ(shownBefore, level == 0);
  DriveInto(0);
  DriveInto(1);
  EXPECT_FALSE(SchoolFixture::Shown("Canvas/Tutorial"));
  EXPECT_FALSE(engine::Log::Saw("MissingReference", engine::LogLevel::Error));
  EXPECT_EQ(manager().DriveCamera->GetComponent<vehicle::DriveCamera>()->mode,
            vehicle::CameraMode::ThirdPerson);
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialAtTheFinish, ::testing::Values(0, 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace game::testing
