/*
 * Checks the contract between Input's Feed calls and its getters: what is fed is collected and
 * becomes visible with the next Frame. Down, up and typed text last for that one frame, while held
 * buttons and the pointer position stay until something else is fed. Tests therefore feed, call
 * Frame and then read, and changing that order changes the expected result. The scene they load is
 * empty, so only the engine's own input handling is at work.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"

namespace engine::testing {
namespace {

// Feeds the input state between frames and reads it back during the next ones, as the game
// does.
class InputState : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.Scenes().RegisterBuilder("Test", [](Scene&) {});
    ASSERT_TRUE(engine_.Scenes().LoadNow("Test"));
  }
  void Frame() { engine_.Frame(1.0 / 60.0); }

  Engine engine_;
};

TEST_F(InputState, NothingIsHeldBeforeAnythingIsFed) {
  EXPECT_FALSE(Input::GetKey(Key::Space));
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  EXPECT_FALSE(Input::anyKeyDown());
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
}

TEST_F(InputState, AKeyGoesDownForOneFrameAndIsHeldUntilReleased) {
  Frame();
  Input::FeedKeyDown(Key::Space);
  EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "what is fed belongs to the next frame";
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  EXPECT_TRUE(Input::anyKeyDown());
  // A repeat must not count as a new press, or a held key would report down again and again.
  Input::FeedKeyDown(Key::Space, true);  // the system's key repeat
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());
  Input::FeedKeyUp(Key::Space);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::Space));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputState, ATapBetweenTwoFramesIsBothDownAndUpInOne) {
  Input::FeedPointerDown(kMouseLeft, {10, 10});
  // Both events arrive before the frame, so the button is no longer held when it is read. Both
  // edges are still reported, which keeps a quick tap from being lost.
  Input::FeedPointerUp(kMouseLeft, {10, 10});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::anyKeyDown()) << "a mouse button counts as a key";
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputState, MouseAxesAreTheMovementSinceTheLastFrame) {
  Input::FeedPointerMove(kMouseLeft, {100, 100});
  Frame();
  Input::FeedPointerMove(kMouseLeft, {120, 90});
  // Moves within one frame add up: from (100, 100) through (120, 90) to (150, 80) is 50 across and
  // -20 up or down.
  Input::FeedPointerMove(kMouseLeft, {150, 80});
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 50 * Input::kMouseAxisPerPixel);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -20 * Input::kMouseAxisPerPixel);
  EXPECT_EQ(Input::mousePosition(), (Vec3{150, 80, 0}));
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "a still mouse has no movement";
  EXPECT_EQ(Input::mousePosition(), (Vec3{150, 80, 0}));
}

TEST_F(InputState, TouchesGoThroughTheirPhases) {
  Input::FeedPointerDown(0, {100, 100});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Input::FeedPointerDown(1, {500, 500});
  // Finger 0 moves by (10, -5) in the same frame in which finger 1 lands, so each touch has to
  // keep its own phase and delta.
  Input::FeedPointerMove(0, {110, 95});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{10, -5}));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));
  // The lift happens at a new position, so the ended touch still carries the last 10 pixels of
  // movement.
  Input::FeedPointerUp(0, {120, 95});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2) << "a lifted finger is seen once, as ended";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{10, 0}));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // Once finger 0 is gone, finger 1 moves up to index 0. GetTouch takes an index, not a finger id,
  // and the index can change between frames.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_FALSE(Input::GetMouseButton(0)) << "touches are not the mouse";
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
  EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST_F(InputState, AnyKeyDownCoversEveryKindOfButton) {
  struct Case {
    const char* name;
    void (*press)();
  };
  const std::vector<Case> cases = {
      {"key", [] { Input::FeedKeyDown(Key::A); }},
      {"right mouse button",
       [] {
         Input::FeedPointerDown(kMouseRight, {1, 1});
       }},
      {"finger",
       [] {
         Input::FeedPointerDown(7, {1, 1});
       }},
      {"pad button", [] { Input::FeedGamepadButton(GamepadButton::South, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing is released between cases, so from the second one on the earlier buttons are still
    // held here. This frame shows that they do not count as down.
    Frame();
    EXPECT_FALSE(Input::anyKeyDown());
    c.press();
    Frame();
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_FALSE(Input::anyKeyDown()) << "held is not down";
    EXPECT_TRUE(Input::anyKey());
  }
}

TEST_F(InputState, SteeringAxesBlendKeysAndTheStick) {
  struct Case {
    const char* name;
    bool right, left;
    float stick;
    float expected;
  };
  const std::vector<Case> cases = {
      {"nothing", false, false, 0.0f, 0.0f},
      {"right key", true, false, 0.0f, 1.0f},
      {"both keys cancel", true, true, 0.0f, 0.0f},
      {"stick half left", false, false, -0.5f, -0.5f},
      {"stick inside the dead zone", false, false, 0.1f, 0.0f},
      {"key and stick never beyond 1", true, false, 0.8f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Input keeps its state between rows, so each row sets both keys and the stick explicitly.
    // Otherwise the keys of "both keys cancel" would leak into the stick rows.
    c.right ? Input::FeedKeyDown(Key::RightArrow) : Input::FeedKeyUp(Key::RightArrow);
    c.left ? Input::FeedKeyDown(Key::LeftArrow) : Input::FeedKeyUp(Key::LeftArrow);
    // A stick at 0.1 reads as 0, one at -0.5 passes unscaled, and 0.8 added to a key's 1 is capped
    // at 1.
    Input::FeedGamepadAxis(GamepadAxis::LeftX, c.stick);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.expected);
  }
  // An unknown axis name throws instead of reading as a silent 0.
  EXPECT_THROW(Input::GetAxis("Jump"), std::invalid_argument);
}

TEST_F(InputState, TypedTextIsSeenForOneFrame) {
  Input::FeedText("ab");
  // Text fed in several pieces before a frame is joined in order.
  Input::FeedText("c");
  Frame();
  EXPECT_EQ(Input::inputString(), "abc");
  Frame();
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputState, TheScreenRefusesImpossibleSizes) {
  Screen::SetResolution(2400, 1080);
  // A refused call must leave the size as it was, so the width is still 2400 afterwards.
  EXPECT_THROW(Screen::SetResolution(0, 1080), std::invalid_argument);
  EXPECT_THROW(Screen::SetDpi(0.0f), std::invalid_argument);
  EXPECT_EQ(Screen::width(), 2400);
  EXPECT_EQ(Screen::height(), 1080);
}

}  // namespace
}  // namespace engine::testing
