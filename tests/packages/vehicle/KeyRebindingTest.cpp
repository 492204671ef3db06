/*
 * Checks the rules for changing key and pad bindings: who gives up what, which inputs are fixed,
 * and what a restore accepts. Each control has two key slots and two pad slots in one static
 * table, so the fixture resets that table after each test. BindKey and BindPad swap with the
 * control that held the input, while Restore writes the given slots as they are. A refused call
 * returns false and must leave the bindings as they were.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "packages/vehicle/KeyBindings.h"

namespace vehicle {
namespace {

using engine::GamepadButton;
using engine::Key;

// The enum's Count value, one past the last real input, marks an empty slot.
constexpr Key kNone = Key::Count;
constexpr GamepadButton kNoPad = GamepadButton::Count;

class KeyRebinding : public ::testing::Test {
 protected:
  void TearDown() override { KeyBindings::ResetToDefaults(); }

  static std::array<Key, 2> Keys(Control control) { return KeyBindings::Of(control).keys; }
  static std::array<GamepadButton, 2> Pad(Control control) { return KeyBindings::Of(control).pad; }
};

// The new key goes into the first slot and the second is emptied. A control that loses the key
// gets the taker's old first key in the same slot: Throttle has Up and W, Brake has Down and S;
// giving S to Throttle leaves Throttle with S alone and Brake with Down and Up. Pause differs, as
// its first slot stays Escape and just the second one changes.
TEST_F(KeyRebinding, ANewKeyReplacesTheOldOnesAndSwapsWithTheControlThatHadIt) {
  struct Case {
    const char* what;
    Control control;
    Key key;
    std::array<Key, 2> now;
    Control other;
    std::array<Key, 2> otherNow;
  };
  for (const Case& c : {
           Case{"a free key",
                Control::Throttle,
                Key::I,
                {Key::I, kNone},
                Control::Brake,
                {Key::DownArrow, Key::S}},
           Case{"the brake's first key",
                Control::Throttle,
                Key::DownArrow,
                {Key::DownArrow, kNone},
                Control::Brake,
                {Key::UpArrow, Key::S}},
           Case{"the brake's second key",
                Control::Throttle,
                Key::S,
                {Key::S, kNone},
                Control::Brake,
                {Key::DownArrow, Key::UpArrow}},
           Case{"the view's only key",
                Control::LeftSignal,
                Key::C,
                {Key::C, kNone},
                Control::ChangeView,
                {Key::Q, kNone}},
           Case{"its own second key",
                Control::Throttle,
                Key::W,
                {Key::W, kNone},
                Control::Throttle,
                {Key::W, kNone}},
           Case{"the pause keeps Escape",
                Control::Pause,
                Key::F1,
                {Key::Escape, Key::F1},
                Control::ChangeView,
                {Key::C, kNone}},
           Case{"the pause's P to the view",
                Control::ChangeView,
                Key::P,
                {Key::P, kNone},
                Control::Pause,
                {Key::Escape, Key::C}},
       }) {
    SCOPED_TRACE(c.what);
    // Each case is worked out from the defaults, so swaps made by the previous case must be undone
    // first.
    KeyBindings::ResetToDefaults();
    EXPECT_TRUE(KeyBindings::BindKey(c.control, c.key));
    EXPECT_EQ(Keys(c.control), c.now);
    EXPECT_EQ(Keys(c.other), c.otherNow);
    EXPECT_FALSE(KeyBindings::Default(c.control));
  }
}

TEST_F(KeyRebinding, KeysThatKeepTheirMeaningAreRefusedAndChangeNothing) {
  struct Case {
    const char* what;
    Control control;
    Key key;
  };
  // Escape is refused even on Pause, which already has it. The last case uses I, a free key, so
  // the refusal there comes from the control and not from the key.
  for (const Case& c : {Case{"Escape", Control::Throttle, Key::Escape},
                        Case{"Escape on the pause", Control::Pause, Key::Escape},
                        Case{"Enter starts the engine", Control::Boost, Key::Return},
                        Case{"B fastens the belt", Control::Handbrake, Key::B},
                        Case{"Tab moves the focus", Control::ChangeView, Key::Tab},
                        Case{"no key", Control::Throttle, kNone},
                        Case{"a control that is not rebindable", Control::SeatBelt, Key::I}}) {
    SCOPED_TRACE(c.what);
    KeyBindings::ResetToDefaults();
    EXPECT_FALSE(KeyBindings::BindKey(c.control, c.key));
    // All controls are checked, not just the one asked for, because a half-done swap could have
    // changed the key's former holder.
    for (const KeyBinding& binding : KeyBindings::All()) {
      EXPECT_TRUE(KeyBindings::Default(binding.control)) << KeyBindings::NameOf(binding.control);
    }
  }
}

TEST_F(KeyRebinding, PadButtonsSwapTooAndStartStaysThePause) {
  // These binds build on each other without a reset. Boost takes South from Handbrake and hands
  // over its own East, while Activate goes on sharing South and takes no part in the swap.
  EXPECT_TRUE(KeyBindings::BindPad(Control::Boost, GamepadButton::South));
  EXPECT_EQ(Pad(Control::Boost), (std::array<GamepadButton, 2>{GamepadButton::South, kNoPad}));
  EXPECT_EQ(Pad(Control::Handbrake), (std::array<GamepadButton, 2>{GamepadButton::East, kNoPad}));
  EXPECT_EQ(Pad(Control::Activate), (std::array<GamepadButton, 2>{GamepadButton::South, kNoPad}))
      << "the panels keep their button";
  EXPECT_TRUE(KeyBindings::BindPad(Control::Throttle, GamepadButton::RightShoulder));
  EXPECT_EQ(Pad(Control::RightSignal), (std::array<GamepadButton, 2>{kNoPad, kNoPad}))
      << "the throttle had no button to give";
  // The trigger is not one of the two pad slots, so binding a button adds to it and the label
  // shows both.
  EXPECT_EQ(KeyBindings::PadLabel(Control::Throttle), "RT / RB") << "the trigger still drives";
  // Start keeps the first slot, as Escape does among the keys, and the new button lands in the
  // second.
  EXPECT_TRUE(KeyBindings::BindPad(Control::Pause, GamepadButton::Guide));
  EXPECT_EQ(Pad(Control::Pause),
            (std::array<GamepadButton, 2>{GamepadButton::Start, GamepadButton::Guide}));
  EXPECT_FALSE(KeyBindings::BindPad(Control::ChangeView, GamepadButton::Start));
  EXPECT_FALSE(KeyBindings::BindPad(Control::ChangeView, GamepadButton::North)) << "engine start";
}

TEST_F(KeyRebinding, RestorePutsBackExactlyWhatWasKeptAndRefusesWhatCannotBe) {
  // Restore does not swap: Brake is given Up although Throttle has it by default, and Throttle
  // still counts as default at the end, so both hold the key.
  EXPECT_TRUE(
      KeyBindings::Restore(Control::Brake, {Key::UpArrow, Key::S}, {GamepadButton::West, kNoPad}));
  EXPECT_EQ(Keys(Control::Brake), (std::array<Key, 2>{Key::UpArrow, Key::S}));
  EXPECT_EQ(KeyBindings::KeyLabel(Control::Brake), "↑ / S");
  struct Case {
    const char* what;
    Control control;
    std::array<Key, 2> keys;
    std::array<GamepadButton, 2> pad;
  };
  for (const Case& c : {
           Case{"a number past the keys",
                Control::Throttle,
                {static_cast<Key>(static_cast<int>(kNone) + 1), kNone},
                {kNoPad, kNoPad}},
           Case{"a negative key",
                Control::Throttle,
                {static_cast<Key>(-3), kNone},
                {kNoPad, kNoPad}},
           Case{"a number past the buttons",
                Control::Throttle,
                {Key::W, kNone},
                {static_cast<GamepadButton>(99), kNoPad}},
           Case{
               "Escape on another control", Control::Boost, {Key::Escape, kNone}, {kNoPad, kNoPad}},
           Case{"a pause without Escape",
                Control::Pause,
                {Key::P, kNone},
                {GamepadButton::Start, kNoPad}},
           Case{"a control that is not rebindable",
                Control::Back,
                {Key::Q, kNone},
                {kNoPad, kNoPad}},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(KeyBindings::Restore(c.control, c.keys, c.pad));
  }
  // Nothing is reset between the refused cases, so this shows that none of them wrote anything to
  // Throttle, not even the valid W that came with a bad pad button.
  EXPECT_TRUE(KeyBindings::Default(Control::Throttle));
  EXPECT_TRUE(KeyBindings::Default(Control::Pause));
}

}  // namespace
}  // namespace vehicle
