/*
 * Tests routines, delayed calls and fixed steps against a controlled clock. A Timer component
 * writes each event with the real time at which it ran, so the expected journals pin down both
 * order and moment. Routines and delayed calls advance only while frames are run, apart from a
 * routine's first stretch, which runs inside StartRoutine up to its first wait. Time scale is
 * shared static state, so tests that change it set it back to 1 before they end.
 */
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/core/EngineFixture.h"

namespace engine::testing {
namespace {

// A behaviour whose routines and delayed calls write the clock into a journal.
class Timer : public Behaviour {
 public:
  std::vector<std::string> journal;
  int ticks = 0;

  // Invoke finds an operation by the name registered here. Unregistered is left out, which lets a
  // test check that scheduling it throws.
  static void Reflect(TypeBuilder<Timer>& b) {
    b.Op("Ring", &Timer::Ring).Op("Tick", &Timer::Tick);
  }
  void Ring() { Note("ring"); }
  void Unregistered() {}
  void Tick() {
    ++ticks;
    Note("tick");
  }

  Routine WaitScaled(double seconds) {
    Note("scaled start");
    co_await Seconds(seconds);
    Note("scaled done");
  }
  Routine WaitReal(double seconds) {
    Note("real start");
    co_await RealSeconds(seconds);
    Note("real done");
  }
  Routine Steps() {
    for (int i = 0; i < 3; ++i) {
      Note("step " + std::to_string(i));
      co_await NextFrame();
    }
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("the routine broke");
  }
  Routine AtEndOfFrame() {
    co_await EndOfFrame();
    Note("end of frame " + std::to_string(Time::FrameCount()));
  }

  void Note(const std::string& what) {
    char stamp[64];
    // Real time is used even for scaled waits, so a slower time scale shows up as a later stamp.
    // Two decimals absorb the rounding of repeated 0.1 s frames.
    std::snprintf(stamp, sizeof stamp, "%s @%.2f", what.c_str(), Time::RealTimeSinceStartup());
    journal.push_back(stamp);
  }
};

class Routines : public EngineFixture {
 protected:
  Timer& MakeTimer() { return scene().CreateObject("Timer").AddComponent<Timer>(); }
  // Runs whole seconds of real time in 0.1 s frames.
  void RunSeconds(double seconds) { engine_.RunFor(seconds, 0.1); }
};

// Under each time scale: when a 1 s scaled wait and a 1 s real wait finish.
struct ScaleCase {
  float scale;
  const char* scaledDone;  // nullptr: still waiting after 10 s
  const char* realDone;
};

class RoutinesUnderTimeScale : public Routines, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutinesUnderTimeScale, ScaledWaitsFollowTheScaleAndRealWaitsDoNot) {
  const ScaleCase& c = GetParam();
  Time::SetTimeScale(c.scale);
  Timer& timer = MakeTimer();
  timer.StartRoutine(timer.WaitScaled(1.0));
  timer.StartRoutine(timer.WaitReal(1.0));
  RunSeconds(10.0);
  std::vector<std::string> expected = {"scaled start @0.00", "real start @0.00"};
  std::vector<std::string> done;
  if (c.scaledDone) done.push_back(std::string("scaled done @") + c.scaledDone);
  done.push_back(std::string("real done @") + c.realDone);
  // Orders the expected finishes by stamp, from the '@' on. At scale 0.25 the real wait ends at
  // 1.00 and the scaled one at 4.00, so the real one moves to the front. Comparing text works
  // because these stamps have one digit before the point.
  std::sort(done.begin(), done.end(), [](const std::string& a, const std::string& b) {
    return a.substr(a.find('@')) < b.substr(b.find('@'));
  });
  expected.insert(expected.end(), done.begin(), done.end());
  EXPECT_EQ(timer.journal, expected);
  Time::SetTimeScale(1.0f);
}

// A scaled wait of 1 s takes 1 / scale real seconds: 1 / 0.25 = 4. At scale 0 the scaled clock
// stands still and the wait does not end.
INSTANTIATE_TEST_SUITE_P(Scales, RoutinesUnderTimeScale,
                         ::testing::Values(ScaleCase{1.0f, "1.00", "1.00"},
                                           ScaleCase{0.25f, "4.00", "1.00"},
                                           ScaleCase{0.0f, nullptr, "1.00"}));

class DelayedCallsUnderTimeScale : public Routines,
                                   public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(DelayedCallsUnderTimeScale, ADelayedCallWaitsScaledTime) {
  const ScaleCase& c = GetParam();
  Time::SetTimeScale(c.scale);
  Timer& timer = MakeTimer();
  timer.Invoke("Ring", 1.0);
  RunSeconds(10.0);
  if (c.scaledDone) {
    EXPECT_EQ(timer.journal, (std::vector<std::string>{std::string("ring @") + c.scaledDone}));
  } else {
    EXPECT_TRUE(timer.journal.empty());
    EXPECT_TRUE(timer.IsInvoking("Ring"));
  }
  Time::SetTimeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(Scales, DelayedCallsUnderTimeScale,
                         ::testing::Values(ScaleCase{1.0f, "1.00", "1.00"},
                                           ScaleCase{0.25f, "4.00", "1.00"},
                                           ScaleCase{0.0f, nullptr, "1.00"}));

TEST_F(Routines, TheFirstStepRunsInsideStartAndNextFrameWaitsOneFrame) {
  Timer& timer = MakeTimer();
  timer.StartRoutine(timer.Steps());
  EXPECT_EQ(timer.journal, (std::vector<std::string>{"step 0 @0.00"}));
  // Three frames: the first two write steps 1 and 2, and the third resumes the routine past its
  // last wait so that it ends.
  RunSeconds(0.3);
  EXPECT_EQ(timer.journal,
            (std::vector<std::string>{"step 0 @0.00", "step 1 @0.10", "step 2 @0.20"}));
}

TEST_F(Routines, StopByNameEndsOnlyThatRoutine) {
  Timer& timer = MakeTimer();
  timer.StartRoutine("PlayWait", timer.WaitScaled(1.0));
  timer.StartRoutine("SettingWait", timer.WaitReal(1.0));
  EXPECT_TRUE(timer.IsRoutineRunning("PlayWait"));
  timer.StopRoutine("PlayWait");
  EXPECT_FALSE(timer.IsRoutineRunning("PlayWait"));
  RunSeconds(2.0);
  EXPECT_EQ(timer.journal, (std::vector<std::string>{"scaled start @0.00", "real start @0.00",
                                                     "real done @1.00"}));
}

TEST_F(Routines, StopByHandle) {
  Timer& timer = MakeTimer();
  RoutineHandle handle = timer.StartRoutine(timer.WaitScaled(1.0));
  ASSERT_TRUE(handle.IsValid());
  timer.StopRoutine(handle);
  RunSeconds(2.0);
  EXPECT_EQ(timer.journal, (std::vector<std::string>{"scaled start @0.00"}));
}

TEST_F(Routines, DeactivationEndsRoutinesButNotDelayedCalls) {
  Timer& timer = MakeTimer();
  timer.StartRoutine(timer.WaitScaled(1.0));
  timer.Invoke("Ring", 1.0);
  // Going inactive ends the routine for good, so "scaled done" does not come even after
  // reactivation. The delayed call keeps counting through the 0.5 s of inactivity and rings at
  // 1.00, half a second after the object is active again.
  timer.gameObject().SetActive(false);
  RunSeconds(0.5);
  timer.gameObject().SetActive(true);
  RunSeconds(1.0);
  EXPECT_EQ(timer.journal, (std::vector<std::string>{"scaled start @0.00", "ring @1.00"}));
  // Starting on an inactive object is refused.
  timer.gameObject().SetActive(false);
  EXPECT_FALSE(timer.StartRoutine(timer.WaitScaled(1.0)).IsValid());
  EXPECT_TRUE(Log::Saw("cannot start routine", LogLevel::Error));
}

TEST_F(Routines, DestructionEndsRoutinesAndDelayedCalls) {
  Timer& timer = MakeTimer();
  timer.StartRoutine(timer.WaitScaled(1.0));
  timer.Invoke("Ring", 1.0);
  Destroy(timer.gameObject());
  RunSeconds(2.0);
  // Looks at the scene's routine list because timer was destroyed with its object and must no
  // longer be read.
  EXPECT_EQ(scene().Routines().Size(), 0u);
}

TEST_F(Routines, RepeatingCallsComeAtTheirIntervalUntilCancelled) {
  Timer& timer = MakeTimer();
  // The first number is the delay before the first tick, the second the interval: 0.5, 1.5, 2.5.
  // The next tick would be at 3.5, after the cancel.
  timer.InvokeRepeating("Tick", 0.5, 1.0);
  RunSeconds(3.0);
  EXPECT_EQ(timer.journal, (std::vector<std::string>{"tick @0.50", "tick @1.50", "tick @2.50"}));
  timer.CancelInvoke("Tick");
  RunSeconds(3.0);
  EXPECT_EQ(timer.ticks, 3);
}

TEST_F(Routines, AnUnknownOperationIsRefusedAndLogged) {
  Timer& timer = MakeTimer();
  timer.Invoke("NoSuchThing", 1.0);
  EXPECT_FALSE(timer.IsInvoking("NoSuchThing"));
  EXPECT_TRUE(Log::Saw("has no operation \"NoSuchThing\"", LogLevel::Error));
}

// Named by member, a delayed call runs under its registered name: a string and a member reach
// the same call, and a member that was never registered cannot be scheduled.
TEST_F(Routines, DelayedCallsCanBeNamedByTheirMember) {
  Timer& timer = MakeTimer();
  timer.InvokeRepeating(&Timer::Tick, 0.5, 1.0);
  timer.Invoke(&Timer::Ring, 1.0);
  EXPECT_TRUE(timer.IsInvoking("Tick"));
  EXPECT_TRUE(timer.IsInvoking(&Timer::Ring));
  RunSeconds(2.0);
  // Cancelled at 2.00, before the tick that would have come at 2.50.
  timer.CancelInvoke(&Timer::Tick);
  RunSeconds(2.0);
  EXPECT_EQ(timer.journal, (std::vector<std::string>{"tick @0.50", "ring @1.00", "tick @1.50"}));
  EXPECT_FALSE(timer.IsInvoking("Tick"));
  // A member without a registered name throws, while an unknown string is only logged.
  EXPECT_THROW(timer.Invoke(&Timer::Unregistered, 1.0), std::logic_error);
}

TEST_F(Routines, AThrowingRoutineIsLoggedAndOthersGoOn) {
  Timer& timer = MakeTimer();
  timer.StartRoutine("Broken", timer.Throws());
  // Steps is waiting in the same frame in which Broken throws, and must still write its three
  // entries.
  timer.StartRoutine(timer.Steps());
  RunSeconds(0.3);
  EXPECT_TRUE(Log::Saw("failed in routine Broken: the routine broke", LogLevel::Error));
  EXPECT_FALSE(timer.IsRoutineRunning("Broken"));
  EXPECT_EQ(timer.journal.size(), 3u);
}

TEST_F(Routines, EndOfFrameResumesInTheSameFrameAfterDrawing) {
  Timer& timer = MakeTimer();
  timer.StartRoutine(timer.AtEndOfFrame());
  RunSeconds(0.1);
  // SetUp runs no frames, so this is frame 1, and the stamp shows that same frame's clock.
  EXPECT_EQ(timer.journal, (std::vector<std::string>{"end of frame 1 @0.10"}));
}

TEST_F(Routines, FixedStepsFollowGameTimeAndTheFrameCap) {
  struct Stepper : Behaviour {
    int steps = 0;
    float delta = 0;
    void FixedUpdate() override {
      ++steps;
      // Inside a fixed step DeltaTime reads the step length, 0.02, not the length of the frame.
      delta = Time::DeltaTime();
    }
  };
  Stepper& stepper = scene().CreateObject("Stepper").AddComponent<Stepper>();
  engine_.Frame(0.01);  // start phase; 0.01 s waits in the accumulator
  stepper.steps = 0;
  // The 0.01 s left over plus 0.1 s gives 0.11 s: five steps of 0.02 s, with 0.01 s kept for
  // later.
  engine_.Frame(0.1);
  EXPECT_EQ(stepper.steps, 5);
  EXPECT_FLOAT_EQ(stepper.delta, 0.02f);
  Time::SetTimeScale(0.0f);
  engine_.Frame(0.1);
  EXPECT_EQ(stepper.steps, 5) << "time scale 0 runs no steps";
  Time::SetTimeScale(1.0f);
  engine_.Frame(5.0);  // a hitch: at most a third of a second of game time
  // 0.333 s plus the 0.01 s still waiting: 17 steps.
  EXPECT_EQ(stepper.steps, 5 + 17);
  // Outside the fixed steps DeltaTime is the frame's game time after the cap, not the 5 s passed
  // in.
  EXPECT_NEAR(Time::DeltaTime(), 0.333f, 1e-6f);
}

}  // namespace
}  // namespace engine::testing
