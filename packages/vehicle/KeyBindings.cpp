#include "packages/vehicle/KeyBindings.h"

#include <stdexcept>

#include "engine/input/Input.h"

namespace vehicle {

namespace {

using engine::GamepadButton;
using engine::Key;
constexpr Key kNoKey = Key::Count;
constexpr GamepadButton kNoPad = GamepadButton::Count;

// The order follows Control. A gamepad's triggers and left stick drive; its face buttons and
// shoulders do what the dashboard's buttons do; the D-pad and South move and use the focus.
constexpr std::array<KeyBinding, static_cast<size_t>(Control::Count)> kTable{{
    {Control::Throttle, "Accelerate", {Key::UpArrow, Key::W}, false, {kNoPad, kNoPad}, "RT"},
    {Control::Brake,
     "Brake, reverse when stopped",
     {Key::DownArrow, Key::S},
     false,
     {kNoPad, kNoPad},
     "LT"},
    {Control::SteerLeft,
     "Steer left",
     {Key::LeftArrow, Key::A},
     false,
     {kNoPad, kNoPad},
     "Left stick"},
    {Control::SteerRight,
     "Steer right",
     {Key::RightArrow, Key::D},
     false,
     {kNoPad, kNoPad},
     "Left stick"},
    {Control::Handbrake,
     "Handbrake",
     {Key::Space, kNoKey},
     false,
     {GamepadButton::South, kNoPad},
     ""},
    {Control::Boost,
     "Boost",
     {Key::LeftShift, Key::RightShift},
     false,
     {GamepadButton::East, kNoPad},
     ""},
    {Control::StartEngine,
     "Start the engine",
     {Key::Return, Key::KeypadEnter},
     false,
     {GamepadButton::North, kNoPad},
     ""},
    {Control::SeatBelt,
     "Fasten the seat belt",
     {Key::B, kNoKey},
     false,
     {GamepadButton::West, kNoPad},
     ""},
    {Control::LeftSignal,
     "Left indicator",
     {Key::Q, kNoKey},
     false,
     {GamepadButton::LeftShoulder, kNoPad},
     ""},
    {Control::RightSignal,
     "Right indicator",
     {Key::E, kNoKey},
     false,
     {GamepadButton::RightShoulder, kNoPad},
     ""},
    {Control::ChangeView,
     "Change the view",
     {Key::C, kNoKey},
     false,
     {GamepadButton::Back, kNoPad},
     ""},
    {Control::Pause, "Pause", {Key::Escape, Key::P}, false, {GamepadButton::Start, kNoPad}, ""},
    {Control::Back,
     "Back out of a panel",
     {Key::Escape, kNoKey},
     false,
     {GamepadButton::East, kNoPad},
     ""},
    {Control::FocusNext, "Next button", {Key::Tab, kNoKey}, false, {kNoPad, kNoPad}, ""},
    {Control::FocusPrevious, "Previous button", {Key::Tab, kNoKey}, true, {kNoPad, kNoPad}, ""},
    {Control::FocusUp,
     "Button above",
     {Key::UpArrow, kNoKey},
     false,
     {GamepadButton::DpadUp, kNoPad},
     ""},
    {Control::FocusDown,
     "Button below",
     {Key::DownArrow, kNoKey},
     false,
     {GamepadButton::DpadDown, kNoPad},
     ""},
    {Control::FocusLeft,
     "Button to the left",
     {Key::LeftArrow, kNoKey},
     false,
     {GamepadButton::DpadLeft, kNoPad},
     ""},
    {Control::FocusRight,
     "Button to the right",
     {Key::RightArrow, kNoKey},
     false,
     {GamepadButton::DpadRight, kNoPad},
     ""},
    {Control::Activate,
     "Press the chosen button",
     {Key::Return, Key::KeypadEnter},
     false,
     {GamepadButton::South, kNoPad},
     ""},
}};

constexpr std::array<std::string_view, static_cast<size_t>(Control::Count)> kNames{
    "Throttle",   "Brake",       "SteerLeft", "SteerRight", "Handbrake",
    "Boost",      "StartEngine", "SeatBelt",  "LeftSignal", "RightSignal",
    "ChangeView", "Pause",       "Back",      "FocusNext",  "FocusPrevious",
    "FocusUp",    "FocusDown",   "FocusLeft", "FocusRight", "Activate"};

constexpr bool TableInOrder() {
  for (size_t i = 0; i < kTable.size(); ++i) {
    if (static_cast<size_t>(kTable[i].control) != i) return false;
  }
  return true;
}
static_assert(TableInOrder(), "the key table lists the controls in their enum's order");

bool ShiftHeld() {
  return engine::Input::GetKey(Key::LeftShift) || engine::Input::GetKey(Key::RightShift);
}

template <class KeyTest, class PadTest>
bool Any(const KeyBinding& binding, KeyTest keyTest, PadTest padTest) {
  bool keyed = false;
  for (Key key : binding.keys) keyed = keyed || (key != kNoKey && keyTest(key));
  // Tab and Shift+Tab are two controls: the shift decides which one a Tab press is.
  if (keyed && binding.keys[0] == Key::Tab && ShiftHeld() != binding.withShift) keyed = false;
  if (keyed) return true;
  for (GamepadButton button : binding.pad) {
    if (button != kNoPad && padTest(button)) return true;
  }
  return false;
}

}  // namespace

std::span<const KeyBinding> KeyBindings::All() {
  return kTable;
}

const KeyBinding& KeyBindings::Of(Control control) {
  const auto index = static_cast<size_t>(control);
  if (index >= kTable.size()) throw std::out_of_range("no such control");
  return kTable[index];
}

std::optional<Control> KeyBindings::Find(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Control>(i);
  }
  return std::nullopt;
}

std::string_view KeyBindings::NameOf(Control control) {
  return kNames.at(static_cast<size_t>(control));
}

bool KeyBindings::Held(Control control) {
  return Any(
      Of(control), [](Key key) { return engine::Input::GetKey(key); },
      [](GamepadButton button) { return engine::Input::GetGamepadButton(button); });
}

bool KeyBindings::Pressed(Control control) {
  return Any(
      Of(control), [](Key key) { return engine::Input::GetKeyDown(key); },
      [](GamepadButton button) { return engine::Input::GetGamepadButtonDown(button); });
}

std::string KeyBindings::KeyName(Key key) {
  switch (key) {
    case Key::Escape:
      return "Esc";
    case Key::Return:
    case Key::KeypadEnter:
      return "Enter";
    case Key::Space:
      return "Space";
    case Key::Tab:
      return "Tab";
    case Key::UpArrow:
      return "↑";
    case Key::DownArrow:
      return "↓";
    case Key::LeftArrow:
      return "←";
    case Key::RightArrow:
      return "→";
    case Key::LeftShift:
    case Key::RightShift:
      return "Shift";
    default:
      break;
  }
  const int index = static_cast<int>(key);
  if (index >= static_cast<int>(Key::A) && index <= static_cast<int>(Key::Z)) {
    return std::string(1, static_cast<char>('A' + index - static_cast<int>(Key::A)));
  }
  if (index >= static_cast<int>(Key::Alpha0) && index <= static_cast<int>(Key::Alpha9)) {
    return std::string(1, static_cast<char>('0' + index - static_cast<int>(Key::Alpha0)));
  }
  if (index >= static_cast<int>(Key::F1) && index <= static_cast<int>(Key::F12)) {
    return "F" + std::to_string(index - static_cast<int>(Key::F1) + 1);
  }
  return "?";
}

std::string KeyBindings::PadName(GamepadButton button) {
  switch (button) {
    case GamepadButton::South:
      return "A";
    case GamepadButton::East:
      return "B";
    case GamepadButton::West:
      return "X";
    case GamepadButton::North:
      return "Y";
    case GamepadButton::LeftShoulder:
      return "LB";
    case GamepadButton::RightShoulder:
      return "RB";
    case GamepadButton::Back:
      return "Back";
    case GamepadButton::Start:
      return "Start";
    case GamepadButton::Guide:
      return "Guide";
    case GamepadButton::LeftStick:
      return "Left stick press";
    case GamepadButton::RightStick:
      return "Right stick press";
    case GamepadButton::DpadUp:
      return "D-pad ↑";
    case GamepadButton::DpadDown:
      return "D-pad ↓";
    case GamepadButton::DpadLeft:
      return "D-pad ←";
    case GamepadButton::DpadRight:
      return "D-pad →";
    case GamepadButton::Count:
      break;
  }
  return "?";
}

std::string KeyBindings::KeyLabel(Control control) {
  const KeyBinding& binding = Of(control);
  std::string label = binding.withShift ? "Shift+" : "";
  std::string last;
  for (Key key : binding.keys) {
    if (key == kNoKey) continue;
    const std::string name = KeyName(key);
    if (name == last) continue;  // both shift keys read "Shift", both enter keys "Enter"
    if (!last.empty()) label += " / ";
    label += name;
    last = name;
  }
  return label;
}

std::string KeyBindings::PadLabel(Control control) {
  const KeyBinding& binding = Of(control);
  std::string label(binding.padAxis);
  for (GamepadButton button : binding.pad) {
    if (button == kNoPad) continue;
    if (!label.empty()) label += " / ";
    label += PadName(button);
  }
  return label.empty() ? "—" : label;
}

std::string KeyBindings::PageText() {
  std::string page;
  for (const KeyBinding& binding : kTable) {
    page += std::string(binding.does) + "\t" + KeyLabel(binding.control) + "\t" +
            PadLabel(binding.control) + "\n";
  }
  if (!page.empty()) page.pop_back();
  return page;
}

}  // namespace vehicle
