/*
 * Tests how an Event calls its targets: persistent calls, bound to a component's named operation,
 * and listeners added from code. Panel registers its methods as operations in Reflect, the
 * fixture's Op looks them up by name, and Panel notes each call that reaches it. The tests compare
 * those notes, or the captured log, with what Invoke should have caused. The fixture builds a
 * fresh engine, scene and Panel for every test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/EventBinding.h"

namespace engine {
namespace {

// Notes every call it gets, so a test sees which operation ran with what.
class Panel : public Behaviour {
 public:
  std::vector<std::string> calls;

  void Show() { calls.push_back("Show"); }
  void Level(int index) { calls.push_back("Level " + std::to_string(index)); }
  // std::to_string writes a float with six decimals, so 0.25 is noted as "Volume 0.250000".
  void Volume(float value) { calls.push_back("Volume " + std::to_string(value)); }
  void Rename(const std::string& name) { calls.push_back("Rename " + name); }
  // Notes nothing; it exists to show what an event does when an operation throws.
  void Explode() { throw std::runtime_error("boom"); }

  // The strings given here are the names Op searches for, and they also appear in the expected
  // error texts.
  static void Reflect(TypeBuilder<Panel>& b) {
    b.Op("Show", &Panel::Show)
        .Op("Level", &Panel::Level)
        .Op("Volume", &Panel::Volume)
        .Op("Rename", &Panel::Rename)
        .Op("Explode", &Panel::Explode);
  }
};

class EventBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // Messages captured in an earlier test would otherwise satisfy Log::Saw in this one.
    Log::ClearCapture();
    // The builder does nothing, which gives an empty scene to hold the Panel.
    engine_.Scenes().RegisterBuilder("Test", [](Scene&) {});
    ASSERT_TRUE(engine_.Scenes().LoadNow("Test"));
    panel_ = &engine_.ActiveScene()->CreateObject("Panel").AddComponent<Panel>();
  }
  // The log is shared by the whole process, so echo is switched back on for the tests that follow.
  void TearDown() override { Log::SetEcho(true); }

  const Operation* Op(const char* name) { return TypeOf<Panel>().FindOperation(name); }

  Engine engine_;
  // Points into the active scene and owns nothing; it is only good while its object lives.
  Panel* panel_ = nullptr;
};

TEST_F(EventBinding, PersistentCallsPassTheirBoundArgumentThenCodeListenersRun) {
  Event<> click;
  std::vector<std::string> order;
  click.AddPersistentCall(*panel_, Op("Level"), 3);
  click.AddPersistentCall(*panel_, Op("Show"));
  click.AddListener([&] { order.push_back("listener"); });
  // Count covers both kinds: two persistent calls and one listener. ListenerCount, used in the
  // next test, leaves persistent calls out of the question by having none.
  EXPECT_EQ(click.Count(), 3u);

  click.Invoke();
  EXPECT_EQ(panel_->calls, (std::vector<std::string>{"Level 3", "Show"}));
  EXPECT_EQ(order, (std::vector<std::string>{"listener"}));

  click.RemoveAllListeners();
  EXPECT_EQ(click.Count(), 2u) << "scene calls belong to the level and stay";
}

TEST_F(EventBinding, ARemovedListenerAloneStopsHearingEvenAnEventItIsRemovedDuring) {
  Event<int> booked;
  std::vector<std::string> heard;
  // The first listener needs the id of the second, which is not known until later, so it captures
  // this variable by reference and reads it when invoked.
  size_t second = 0;
  const size_t first = booked.AddListener([&](int coins) {
    heard.push_back("first " + std::to_string(coins));
    booked.RemoveListener(second);
  });
  second =
      booked.AddListener([&](int coins) { heard.push_back("second " + std::to_string(coins)); });
  booked.AddListener([&](int coins) { heard.push_back("third " + std::to_string(coins)); });
  EXPECT_NE(first, second);

  // The call under way still reaches everyone it started with.
  booked.Invoke(1);
  booked.RemoveListener(first);
  booked.RemoveListener(first);  // a second removal is harmless
  booked.Invoke(2);
  // Invoke(1) reaches all three although the first removes the second on the way. By Invoke(2) the
  // first and second are both gone, so only the third hears it.
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1", "third 1", "third 2"}));
  EXPECT_EQ(booked.ListenerCount(), 1u);
}

TEST_F(EventBinding, AnUnboundCallGetsTheEventValueWhenItsOperationTakesThatKind) {
  Event<float> slider;
  slider.AddPersistentCall(*panel_, Op("Volume"));
  // A bound argument wins over the event's value: this call gets 2 while the unbound one above
  // gets 0.25.
  slider.AddPersistentCall(*panel_, Op("Volume"), 2);  // bound int read as a float
  slider.AddPersistentCall(*panel_, Op("Show"));
  float heard = 0.0f;
  slider.AddListener([&](float value) { heard = value; });
  slider.Invoke(0.25f);
  EXPECT_EQ(panel_->calls,
            (std::vector<std::string>{"Volume 0.250000", "Volume 2.000000", "Show"}));
  EXPECT_FLOAT_EQ(heard, 0.25f);

  Event<std::string> edit;
  edit.AddPersistentCall(*panel_, Op("Rename"));
  edit.Invoke("Ada");
  EXPECT_EQ(panel_->calls.back(), "Rename Ada");
}

// The check happens when the call is added, not at Invoke. An Event<> carries no value of its own,
// so an operation that takes one must have it bound.
TEST_F(EventBinding, MismatchedArgumentsAreRefusedWithTheReason) {
  struct Case {
    const char* op;
    // Argument{} stands for nothing bound.
    Argument bound;
    const char* error;
  };
  const Case cases[] = {
      {"Level", Argument{}, "operation Level takes an int: bind one"},
      {"Show", Argument{4}, "operation Show takes no argument, but an int was bound"},
      {"Rename", Argument{true}, "operation Rename takes a string, but a bool was bound"},
      {"Volume", Argument{}, "operation Volume takes a float: bind one"},
  };
  for (const Case& c : cases) {
    Event<> click;
    try {
      click.AddPersistentCall(*panel_, Op(c.op), c.bound);
      ADD_FAILURE() << c.op << " was accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), c.error);
    }
    // A refused call must leave the event as it was.
    EXPECT_EQ(click.Count(), 0u);
  }
}

TEST_F(EventBinding, AFailingCallIsLoggedAndTheOthersStillRun) {
  Event<> click;
  // Failing and working calls alternate within both kinds, so Show and the counter each run after
  // a failure. Invoke itself must not throw.
  click.AddPersistentCall(*panel_, Op("Explode"));
  click.AddListener([] { throw std::runtime_error("listener broke"); });
  click.AddPersistentCall(*panel_, Op("Show"));
  int after = 0;
  click.AddListener([&] { ++after; });
  click.Invoke();
  EXPECT_EQ(panel_->calls, (std::vector<std::string>{"Show"}));
  EXPECT_EQ(after, 1);
  // A failed operation is logged with its component, object and operation.
  EXPECT_TRUE(Log::Saw("Panel on 'Panel' failed in Explode: boom", LogLevel::Error));
  EXPECT_TRUE(Log::Saw("listener broke", LogLevel::Error));
}

TEST_F(EventBinding, ACallToADestroyedTargetIsLoggedNotMade) {
  Event<> click;
  click.AddPersistentCall(*panel_, Op("Show"));
  Destroy(panel_->gameObject());
  // A frame runs between Destroy and Invoke, and panel_ is not used again after this. The event
  // still holds the call and must notice that its target is gone.
  engine_.RunFrames(1, 1.0 / 60);
  click.Invoke();
  EXPECT_TRUE(Log::Saw("could not call Show: its target has been destroyed", LogLevel::Error));
}

}  // namespace
}  // namespace engine
