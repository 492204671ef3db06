/*
 * Checks that keys and pad buttons act on a control only where a finger could press it. The
 * fixture adds a canvas and the key shortcuts to the car scene; tests lay out buttons, pedals and
 * covering panels on it, feed input and count clicks or read the car's applied input. A panel made
 * later lies over what was made before, and that is how a test takes a control out of reach. Input
 * state and key bindings are static, so a test that holds a key or rebinds one has to put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CarFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiLayout.h"
#include "packages/vehicle/HoldButton.h"
#include "packages/vehicle/KeyBindings.h"
#include "packages/vehicle/KeyButton.h"
#include "packages/vehicle/KeyboardDriver.h"
#include "packages/vehicle/MobileControls.h"

namespace vehicle::testing {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Key;
using engine::Vec2;

// The car on its road, an interface canvas, and the key shortcuts running.
class KeyControlsTest : public CarFixture {
 protected:
  // The base set-up runs first, since the canvas is created in its scene. KeyShortcuts is
  // installed before the test adds any button.
  void SetUp() override {
    CarFixture::SetUp();
    KeyShortcuts::Install(engine_);
    canvas_ = &scene().CreateObject("Canvas");
    canvas_->AddComponent<engine::Canvas>();
  }

  // Anchors and pivot at zero make `at` the lower-left corner measured from the canvas's
  // lower-left corner, with y growing upwards. The Image gives the widget a surface that is drawn
  // and that catches the pointer, so even a plain widget without a Button blocks what lies under
  // it.
  GameObject& Widget(const std::string& name, Vec2 at, Vec2 size = {200.0f, 100.0f}) {
    GameObject& object = scene().CreateObject(name, canvas_);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors(Vec2::Zero(), Vec2::Zero());
    rect.SetPivot(Vec2::Zero());
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(size);
    object.AddComponent<engine::Image>();
    return object;
  }
  // A button that counts its clicks into `clicks`, with the key of `control`.
  engine::Button& Keyed(const std::string& name, Vec2 at, Control control, int& clicks) {
    GameObject& object = Widget(name, at);
    auto& button = object.AddComponent<engine::Button>();
    // The listener keeps a reference to the caller's counter, so that counter must outlive the
    // last click. The tests use locals and send no input after their body ends.
    button.onClick.AddListener([&clicks] { ++clicks; });
    object.AddComponent<KeyButton>().control = control;
    return button;
  }
  // The extra frame after the release lets the key-up be processed before the caller goes on, so a
  // following Hold counts as a fresh press.
  void Hold(Key key, double seconds) {
    Input::FeedKeyDown(key);
    Seconds(seconds);
    Input::FeedKeyUp(key);
    Seconds(kFrame);
  }

  engine::UiDriver driver_{engine_};
  GameObject* canvas_ = nullptr;
};

TEST_F(KeyControlsTest, KeysDriveOnlyWhileAnOnScreenControlSetIsOn) {
  Hold(Key::UpArrow, 1.0);
  EXPECT_LT(car_->CurrentSpeed(), 0.5f) << "no controls shown: the engine is not started";

  GameObject& controls = scene().CreateObject("Controls", canvas_);
  auto& set = controls.AddComponent<MobileControls>();
  GameObject& gas = Widget("Gas", {1700, 100});
  // Widget parents everything to the canvas, so the pedal is moved under the control set.
  // Switching the set off later then takes the pedal with it.
  gas.SetParent(&controls, false);
  set.gasButton = gas.AddComponent<HoldButton>();
  Hold(Key::UpArrow, 1.0);
  EXPECT_GT(car_->CurrentSpeed(), 5.0f);

  // Under a notice or a panel the pedal is out of a finger's reach, and out of the keys' too.
  GameObject& notice = Widget("Notice", {0, 0}, {1920, 1080});
  // The key goes down once and stays down until the end of the test. Each change in throttle below
  // therefore comes from covering, uncovering or hiding the pedal and not from a new press.
  Input::FeedKeyDown(Key::UpArrow);
  Seconds(0.5);
  EXPECT_EQ(car_->AppliedInput().throttle, 0.0f);
  notice.SetActive(false);
  Seconds(0.5);
  EXPECT_GT(car_->AppliedInput().throttle, 0.0f);

  // Put away (a failed run): the held key no longer presses the pedal.
  controls.SetActive(false);
  Seconds(0.5);
  EXPECT_EQ(car_->AppliedInput().throttle, 0.0f);
  // Released by hand because the input state is static, and a key left down would still be pressed
  // in the next test.
  Input::FeedKeyUp(Key::UpArrow);
}

TEST_F(KeyControlsTest, ASteeringKeyTurnsInGentlyAndEasesBackFasterAtSpeed) {
  struct Case {
    float speedKmh;
    double maxReturnSeconds;
  };
  for (const Case& c : {Case{0.0f, 0.4}, Case{90.0f, 0.2}}) {
    SCOPED_TRACE(c.speedKmh);
    // A new driver for each speed starts with the wheel centred, so nothing carries over from the
    // previous case.
    KeyboardDriver keys;
    constexpr float kStep = 0.02f;
    Input::FeedKeyDown(Key::RightArrow);
    Seconds(kFrame);
    float steer = 0.0f;
    float afterTenth = 0.0f;
    // Read is called directly, without engine frames, so steering time is counted in reads: 50
    // reads of 0.02 s make one second, enough for full lock. The fifth read (i == 4) falls at 0.1
    // s, the length of a tap.
    for (int i = 0; i < 50; ++i) {
      steer = keys.Read(kStep, c.speedKmh).steer;
      if (i == 4) afterTenth = steer;
    }
    // A tap of a tenth of a second is a touch of the wheel, never half a lock.
    EXPECT_GT(afterTenth, 0.0f);
    EXPECT_LT(afterTenth, 0.3f);
    EXPECT_FLOAT_EQ(steer, 1.0f);

    Input::FeedKeyUp(Key::RightArrow);
    Seconds(kFrame);
    double back = 0.0;
    // The limit of two seconds ends the loop if the wheel never centres. The return times allow 20
    // reads at a standstill (20 x 0.02 = 0.4 s) and 10 reads at 90 km/h (0.2 s).
    while (steer > 0.0f && back < 2.0) {
      steer = keys.Read(kStep, c.speedKmh).steer;
      back += kStep;
    }
    EXPECT_EQ(steer, 0.0f);
    EXPECT_LE(back, c.maxReturnSeconds + 1e-6);
  }
}

TEST_F(KeyControlsTest, AKeyPressesItsButtonOnlyWhenAFingerCouldAndShowsItsLabel) {
  int belt = 0;
  engine::Button& button = Keyed("Seatbelt", {100, 100}, Control::SeatBelt, belt);
  Seconds(kFrame);
  driver_.PressKey(Key::B);
  EXPECT_EQ(belt, 1);
  const engine::Text* label = button.gameObject().GetComponent<KeyButton>()->label();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "B");

  // A panel over it takes the pointer, and the key with it.
  Widget("Panel", {0, 0}, {1920, 1080});
  driver_.PressKey(Key::B);
  EXPECT_EQ(belt, 1);
}

TEST_F(KeyControlsTest, AReboundKeyShowsOnTheButtonsTagAtOnceAndPressesIt) {
  // Resets the shared bindings in a destructor, so they are restored even when a failing ASSERT
  // leaves the test early.
  struct Restore {
    ~Restore() { KeyBindings::ResetToDefaults(); }
  } restore;
  int views = 0;
  engine::Button& view = Keyed("View", {100, 100}, Control::ChangeView, views);
  Seconds(kFrame);
  KeyButton& keyed = *view.gameObject().GetComponent<KeyButton>();
  ASSERT_NE(keyed.label(), nullptr);
  EXPECT_EQ(keyed.label()->text(), "C");
  ASSERT_TRUE(KeyBindings::BindKey(Control::ChangeView, Key::F2));
  Seconds(kFrame);
  EXPECT_EQ(keyed.label()->text(), "F2");
  // The old key must be dead after the rebind, otherwise C and F2 would both change the view.
  driver_.PressKey(Key::C);
  EXPECT_EQ(views, 0);
  driver_.PressKey(Key::F2);
  EXPECT_EQ(views, 1);
}

TEST_F(KeyControlsTest, EscapeClosesThePanelOnTopAndPausesOnlyWithoutOne) {
  int pauses = 0;
  int resumes = 0;
  Keyed("Pause", {1700, 900}, Control::Pause, pauses);
  Seconds(kFrame);
  driver_.PressKey(Key::Escape);
  EXPECT_EQ(pauses, 1);

  // Escape serves both Pause and Back. The full-screen panel covers the pause button, and the
  // resume button is moved into the panel so that it stays reachable on top; one press must then
  // reach exactly one of the two.
  GameObject& panel = Widget("PausePanel", {0, 0}, {1920, 1080});
  engine::Button& resume = Keyed("Resume", {800, 400}, Control::Back, resumes);
  resume.gameObject().SetParent(&panel, false);
  Seconds(kFrame);
  driver_.PressKey(Key::Escape);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
  driver_.PressKey(Key::P);  // P is only the pause key, and the pause button is covered
  EXPECT_EQ(pauses, 1);
}

TEST_F(KeyControlsTest, ThePadsStartPausesAndBacksOutAsEscapeDoes) {
  int pauses = 0;
  int resumes = 0;
  // Press and release each get a frame of their own, so both edges are seen and a second call
  // counts as a new press instead of a button still held.
  auto start = [this] {
    Input::FeedGamepadButton(engine::GamepadButton::Start, true);
    Seconds(kFrame);
    Input::FeedGamepadButton(engine::GamepadButton::Start, false);
    Seconds(kFrame);
  };
  Keyed("Pause", {1700, 900}, Control::Pause, pauses);
  Seconds(kFrame);
  start();
  EXPECT_EQ(pauses, 1);

  GameObject& panel = Widget("PausePanel", {0, 0}, {1920, 1080});
  engine::Button& resume = Keyed("Resume", {800, 400}, Control::Back, resumes);
  resume.gameObject().SetParent(&panel, false);
  Seconds(kFrame);
  start();
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
}

TEST_F(KeyControlsTest, TabAndArrowsMoveTheFocusOverNavigableButtonsAndEnterUsesIt) {
  int top = 0;
  int left = 0;
  int right = 0;
  int dash = 0;
  // The layout is a triangle: Top at y 700 over Left and Right at y 300. Dashboard lies highest,
  // at y 900, and would come first in reading order and above Top if it were navigable.
  auto& topButton = Widget("Top", {400, 700}).AddComponent<engine::Button>();
  topButton.onClick.AddListener([&top] { ++top; });
  auto& leftButton = Widget("Left", {100, 300}).AddComponent<engine::Button>();
  leftButton.onClick.AddListener([&left] { ++left; });
  auto& rightButton = Widget("Right", {700, 300}).AddComponent<engine::Button>();
  rightButton.onClick.AddListener([&right] { ++right; });
  auto& dashboard = Widget("Dashboard", {400, 900}).AddComponent<engine::Button>();
  dashboard.onClick.AddListener([&dash] { ++dash; });
  dashboard.SetNavigable(false);
  Seconds(kFrame);
  engine::EventSystem& events = *engine::EventSystem::Current();

  EXPECT_EQ(events.keyboardFocus(), nullptr);
  driver_.PressKey(Key::Tab);
  EXPECT_EQ(events.keyboardFocus(), &topButton.gameObject()) << "reading order: the top row first";
  driver_.PressKey(Key::Tab);
  EXPECT_EQ(events.keyboardFocus(), &leftButton.gameObject());
  driver_.PressKey(Key::RightArrow);
  EXPECT_EQ(events.keyboardFocus(), &rightButton.gameObject());
  driver_.PressKey(Key::UpArrow);
  EXPECT_EQ(events.keyboardFocus(), &topButton.gameObject()) << "the dashboard button is no stop";
  // Shift is fed separately so that it stays down while Tab is pressed. The order is Top, Left,
  // Right, so stepping back from Top wraps round to Right.
  Input::FeedKeyDown(Key::LeftShift);
  driver_.PressKey(Key::Tab);
  Input::FeedKeyUp(Key::LeftShift);
  EXPECT_EQ(events.keyboardFocus(), &rightButton.gameObject()) << "Shift+Tab wraps backwards";
  driver_.PressKey(Key::Return);
  EXPECT_EQ(right, 1);
  EXPECT_EQ(top + left + dash, 0);

  // The focused button is drawn with a ring (four bars besides its picture); hidden, it loses
  // the focus.
  auto drawnFor = [this](const engine::GameObject& object) {
    // Counts draw items by the object that produced them. The focused button gives 1 picture + 4
    // ring bars = 5, an unfocused one just its picture.
    int count = 0;
    for (const auto& item : engine::UiLayout::CollectDrawList(scene())) {
      count += item.source == &object ? 1 : 0;
    }
    return count;
  };
  EXPECT_EQ(drawnFor(rightButton.gameObject()), 5);
  EXPECT_EQ(drawnFor(leftButton.gameObject()), 1);
  // No frame runs before the check, so hiding the button has to drop the focus at once.
  rightButton.gameObject().SetActive(false);
  EXPECT_EQ(events.keyboardFocus(), nullptr);
}

// Driving with the arrow keys leaves the focus alone, so Enter then presses the button that
// shows the Enter tag (a teaching prompt's "Got it") and not some button the arrows chose.
TEST_F(KeyControlsTest, WhileDrivingArrowsSteerAndEnterPressesTheButtonTaggedWithIt) {
  int gotIt = 0;
  int other = 0;
  GameObject& controls = scene().CreateObject("Controls", canvas_);
  auto& set = controls.AddComponent<MobileControls>();
  GameObject& gas = Widget("Gas", {1700, 100});
  gas.SetParent(&controls, false);
  set.gasButton = gas.AddComponent<HoldButton>();
  // A navigable button that an arrow key could focus. If one did, Enter would press it and not
  // GotIt, which `other` would reveal.
  auto& elsewhere = Widget("Elsewhere", {400, 700}).AddComponent<engine::Button>();
  elsewhere.onClick.AddListener([&other] { ++other; });
  Keyed("GotIt", {800, 400}, Control::Activate, gotIt);
  Seconds(kFrame);
  engine::EventSystem& events = *engine::EventSystem::Current();

  for (Key arrow : {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow}) {
    driver_.PressKey(arrow);
  }
  EXPECT_EQ(events.keyboardFocus(), nullptr) << "the arrows drove, they moved no focus";
  // With nothing focused, Enter falls through to the button whose KeyButton carries
  // Control::Activate.
  driver_.PressKey(Key::Return);
  EXPECT_EQ(gotIt, 1);
  EXPECT_EQ(other, 0);

  // With the pedals put away the arrows work the buttons again.
  controls.SetActive(false);
  Seconds(kFrame);
  driver_.PressKey(Key::UpArrow);
  EXPECT_NE(events.keyboardFocus(), nullptr);
}

TEST_F(KeyControlsTest, TheControlsPageListsEveryControlLineByLineFromTheTable) {
  GameObject& page = scene().CreateObject("Page", canvas_);
  // The page starts hidden, so the later check proves that Show itself switches it on.
  page.SetActive(false);
  auto& list = page.AddComponent<KeyList>();
  auto column = [&](const char* name) -> engine::Text& {
    return scene().CreateObject(name, &page).AddComponent<engine::Text>();
  };
  engine::Text& does = column("Does");
  engine::Text& keys = column("Keys");
  engine::Text& pad = column("Pad");
  list.does = does;
  list.keys = keys;
  list.pad = pad;
  list.Show();
  ASSERT_TRUE(page.activeSelf());
  // Counts only lines that end in a newline: "a\nb\n" gives two, while text after the last newline
  // is dropped. Each row in a column must therefore be terminated for the sizes to match.
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
      out.push_back(text.substr(from, at - from));
    }
    return out;
  };
  const auto what = lines(does.text());
  const auto key = lines(keys.text());
  const auto button = lines(pad.text());
  // Steering left and right share a line.
  ASSERT_EQ(what.size(), KeyBindings::All().size() - 1);
  ASSERT_EQ(key.size(), what.size());
  ASSERT_EQ(button.size(), what.size());
  // The three columns are parallel, so an index found in the first one picks the same control's
  // key and pad text in the others.
  const auto pause = std::find(what.begin(), what.end(), "Pause") - what.begin();
  EXPECT_EQ(key[pause], "Esc / P");
  EXPECT_EQ(button[pause], "Start");
  // The shared steering row is the third one and joins both labels: "← / A" for left, then "→ / D"
  // for right.
  EXPECT_EQ(key[2], "← / A → / D");
  list.Hide();
  EXPECT_FALSE(page.activeSelf());
}

TEST(KeyBindingsTest, EveryControlHasAKeyOrPadInputAndLabelsNameThem) {
  for (const KeyBinding& binding : KeyBindings::All()) {
    SCOPED_TRACE(std::string(KeyBindings::NameOf(binding.control)));
    // Names must survive the round trip from control to name and back, which also means that no
    // two controls may share a name.
    EXPECT_EQ(KeyBindings::Find(KeyBindings::NameOf(binding.control)), binding.control);
    EXPECT_FALSE(KeyBindings::KeyLabel(binding.control).empty());
    EXPECT_EQ(KeyBindings::KeyLabel(binding.control).find('?'), std::string::npos);
  }
  EXPECT_EQ(KeyBindings::KeyLabel(Control::Pause), "Esc / P");
  EXPECT_EQ(KeyBindings::KeyLabel(Control::Boost), "Shift");
  EXPECT_EQ(KeyBindings::KeyLabel(Control::FocusPrevious), "Shift+Tab");
  EXPECT_EQ(KeyBindings::PadLabel(Control::Pause), "Start");
  EXPECT_EQ(KeyBindings::PadLabel(Control::Throttle), "RT");
  // An unknown name gives an empty optional, not some default control.
  EXPECT_FALSE(KeyBindings::Find("Honk").has_value());
}

}  // namespace
}  // namespace vehicle::testing
