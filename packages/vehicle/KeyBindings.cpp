/*
 * Holds the table of keys and pad buttons for each control, answers whether a control is held or
 * pressed, and builds the texts that show the bindings. The table is indexed by the Control value,
 * so its order matters throughout. Queries and labels read the live copy from Current(), while
 * kDefaults stays untouched for resets and comparisons. BindKey and BindPad share Bind, which
 * hands the displaced key to the control that loses its own. Each successful change raises the
 * version number.
 */
#include "packages/vehicle/KeyBindings.h"

#include <stdexcept>

#include "engine/input/Input.h"

namespace vehicle {

namespace {

using engine::GamepadButton;
using engine::Key;
// Count lies one past the real keys, so it can mark an empty slot without clashing with one;
// kNoPad does the same for buttons.
constexpr Key kNoKey = Key::Count;
constexpr GamepadButton kNoPad = GamepadButton::Count;

// The order follows Control. A gamepad's triggers and left stick drive; its face buttons and
// shoulders do what the dashboard's buttons do; the D-pad and South move and use the focus.
using Table = std::array<KeyBinding, static_cast<size_t>(Control::Count)>;

// Some keys stand in several rows on purpose: Escape serves Pause and Back, and the up arrow
// serves Throttle and FocusUp. The text at the end of a row only feeds PadLabel; Held and Pressed
// do not test it.
constexpr Table kDefaults{{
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
     // Start backs out as Escape does: the panel on top closes, or else the run pauses.
     {GamepadButton::East, GamepadButton::Start},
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

// Matched to Control by position alone, as Find turns the index straight into a Control. The
// static_assert below looks at kDefaults only, so a new control needs its name put in the same
// place here.
constexpr std::array<std::string_view, static_cast<size_t>(Control::Count)> kNames{
    "Throttle",   "Brake",       "SteerLeft", "SteerRight", "Handbrake",
    "Boost",      "StartEngine", "SeatBelt",  "LeftSignal", "RightSignal",
    "ChangeView", "Pause",       "Back",      "FocusNext",  "FocusPrevious",
    "FocusUp",    "FocusDown",   "FocusLeft", "FocusRight", "Activate"};

// Runs at compile time. Of, Bind, Restore and TakenByFixed use the enum value as an index, so a
// row out of place would make them read or change another control.
constexpr bool TableInOrder() {
  for (size_t i = 0; i < kDefaults.size(); ++i) {
    if (static_cast<size_t>(kDefaults[i].control) != i) return false;
  }
  return true;
}

// The bindings in force: the defaults until the player rebinds a control. They belong to the
// player, not to a scene, so they last for the whole run.
Table& Current() {
  // A copy made on the first call, so rebinding leaves kDefaults intact.
  static Table table = kDefaults;
  return table;
}

bool listening = false;
// Goes up on each successful Bind or Restore and on each reset, even when the bindings end up the
// same.
uint64_t version = 0;

// Every rebindable control other than `control` that holds `held` in one of its slots gives
// that slot `instead`: one key or button never does two things.
template <class Input, class Slots>
void Swap(Control control, Input held, Input instead, Input none, Slots KeyBinding::*slots) {
  // Binding Throttle (up arrow, W) to S, for example, finds S in Brake's second slot and puts the
  // up arrow there. Brake then has the down and up arrows, Throttle has S alone, and W is free.
  for (KeyBinding& other : Current()) {
    if (other.control == control || !KeyBindings::Rebindable(other.control)) continue;
    for (Input& slot : other.*slots) {
      if (slot == held) slot = instead;
    }
    // A control left with its own key twice keeps it once.
    if ((other.*slots)[0] == (other.*slots)[1]) (other.*slots)[1] = none;
  }
}
static_assert(TableInOrder(), "the key table lists the controls in their enum's order");

// Held by a control the player cannot rebind, where a second meaning would get in the way (the
// arrows move the menus' focus and drive alike, and the pad's face buttons work the panels).
bool TakenByFixed(Key key) {
  // Reading kDefaults is enough here, since Bind and Restore both refuse these controls and their
  // rows keep their default keys.
  for (Control fixed : {Control::StartEngine, Control::SeatBelt, Control::Back, Control::FocusNext,
                        Control::FocusPrevious, Control::Activate}) {
    for (Key held : kDefaults[static_cast<size_t>(fixed)].keys) {
      if (held == key) return true;
    }
  }
  return false;
}

bool TakenByFixed(GamepadButton button) {
  // The list is shorter than the one for keys: South and East belong to Activate and Back, yet
  // also to Handbrake and Boost by default, so they must stay open to rebinding.
  for (Control fixed : {Control::StartEngine, Control::SeatBelt}) {
    for (GamepadButton held : kDefaults[static_cast<size_t>(fixed)].pad) {
      if (held == button) return true;
    }
  }
  return false;
}

// Makes `value` the control's only key (or pad button); the pause keeps its reserved one first
// and takes the new one beside it.
template <class Input>
bool Bind(Control control, Input value, Input none, Input reserved,
          std::array<Input, 2> KeyBinding::*slots) {
  // Rebindable must pass before the table is indexed below, because operator[] does no range
  // check. A refusal leaves both the table and the version as they were.
  if (!KeyBindings::Rebindable(control) || value == none || value == reserved ||
      TakenByFixed(value)) {
    return false;
  }
  std::array<Input, 2>& held = Current()[static_cast<size_t>(control)].*slots;
  // True for the pause, whose first slot holds the reserved key. Binding it to O turns Escape and
  // P into Escape and O, and a control that held O gets P.
  const bool keepsReserved = held[0] == reserved;
  // Must come before the slots are overwritten, as it passes on the old value. That value may be
  // the empty mark: giving the pause the East button leaves Boost with no button at all.
  Swap(control, value, keepsReserved ? held[1] : held[0], none, slots);
  held = keepsReserved ? std::array<Input, 2>{reserved, value} : std::array<Input, 2>{value, none};
  ++version;
  return true;
}

bool ShiftHeld() {
  return engine::Input::GetKey(Key::LeftShift) || engine::Input::GetKey(Key::RightShift);
}

// One matching key or button is enough. Held and Pressed share this code and differ only in the
// tests they pass in.
template <class KeyTest, class PadTest>
bool Any(const KeyBinding& binding, KeyTest keyTest, PadTest padTest) {
  bool keyed = false;
  // The empty mark is skipped before the test, so keyTest is not called with a value that is no
  // real key.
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

// A view of the live table, not a copy: later rebinding shows through it, and it stays valid
// because the table is static.
std::span<const KeyBinding> KeyBindings::All() {
  return Current();
}

// The default branch also refuses Count and values outside the enum, which Bind and Restore rely
// on before they index the table.
bool KeyBindings::Rebindable(Control control) {
  switch (control) {
    case Control::Throttle:
    case Control::Brake:
    case Control::SteerLeft:
    case Control::SteerRight:
    case Control::Handbrake:
    case Control::Boost:
    case Control::LeftSignal:
    case Control::RightSignal:
    case Control::ChangeView:
    case Control::Pause:
      return true;
    default:
      return false;
  }
}

bool KeyBindings::BindKey(Control control, Key key) {
  return Bind(control, key, kNoKey, kReservedKey, &KeyBinding::keys);
}

bool KeyBindings::BindPad(Control control, GamepadButton button) {
  return Bind(control, button, kNoPad, kReservedPad, &KeyBinding::pad);
}

// Writes both slots exactly as given, without the exchange that Bind makes, so controls can be put
// back one after another in whatever order. All checks come before the first write, and a refused
// call changes nothing.
bool KeyBindings::Restore(Control control, std::array<Key, 2> keys,
                          std::array<GamepadButton, 2> pad) {
  if (!Rebindable(control)) return false;
  // Only the pause may hold Escape and Start, and then first.
  const bool pause = control == Control::Pause;
  for (Key key : keys) {
    // The empty mark is the upper limit and passes, so a control may be restored with one slot or
    // both empty.
    if (key < Key::A || key > kNoKey || (key == kReservedKey && !pause)) return false;
  }
  for (GamepadButton button : pad) {
    if (button < GamepadButton::South || button > kNoPad || (button == kReservedPad && !pause)) {
      return false;
    }
  }
  if (pause && (keys[0] != kReservedKey || pad[0] != kReservedPad)) return false;
  KeyBinding& binding = Current()[static_cast<size_t>(control)];
  binding.keys = keys;
  binding.pad = pad;
  ++version;
  return true;
}

void KeyBindings::ResetToDefaults() {
  Current() = kDefaults;
  ++version;
}

// Slots are compared in order, so the same two keys the other way round do not count as the
// default.
bool KeyBindings::Default(Control control) {
  const KeyBinding& now = Of(control);
  const KeyBinding& was = kDefaults.at(static_cast<size_t>(control));
  return now.keys == was.keys && now.pad == was.pad;
}

uint64_t KeyBindings::Version() {
  return version;
}

// Only stores the flag. Held and Pressed do not look at it, so a caller that must ignore controls
// meanwhile has to ask Listening() itself.
void KeyBindings::SetListening(bool on) {
  listening = on;
}

bool KeyBindings::Listening() {
  return listening;
}

// When several keys go down together, the one with the lowest enum value is returned. BindKey may
// still refuse it.
std::optional<Key> KeyBindings::KeyWentDown() {
  for (size_t i = 0; i < engine::kKeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    if (engine::Input::GetKeyDown(key)) return key;
  }
  return std::nullopt;
}

std::optional<GamepadButton> KeyBindings::PadWentDown() {
  for (size_t i = 0; i < engine::kGamepadButtonCount; ++i) {
    const auto button = static_cast<GamepadButton>(i);
    if (engine::Input::GetGamepadButtonDown(button)) return button;
  }
  return std::nullopt;
}

// Returns a reference into the live table, so its contents change with a rebind.
const KeyBinding& KeyBindings::Of(Control control) {
  const auto index = static_cast<size_t>(control);
  // The cast to an unsigned type turns a negative value into a huge one, so this single comparison
  // catches both ends.
  if (index >= Current().size()) throw std::out_of_range("no such control");
  return Current()[index];
}

// Exact match, case included; an unknown name gives an empty result rather than an error. NameOf
// is the inverse and throws for a value outside the table.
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

// Shift is still tested as held rather than as newly pressed, so Shift may go down well before Tab
// and still select FocusPrevious.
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
    case Key::LeftControl:
    case Key::RightControl:
      return "Ctrl";
    case Key::LeftAlt:
    case Key::RightAlt:
      return "Alt";
    case Key::Backspace:
      return "Backspace";
    case Key::Delete:
      return "Del";
    case Key::Home:
      return "Home";
    case Key::End:
      return "End";
    default:
      break;
  }
  // Letters, digits and function keys are named by their distance from the first of their group,
  // which needs each group to be unbroken and in order in the enum. F5 lies 4 after F1, and adding
  // 1 gives "F5".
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
  // With no default branch, a compiler that warns about unhandled enum values can point out a
  // button added without a name.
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
    // Tests last rather than label, because label may already hold the "Shift+" prefix, which must
    // not be followed by a separator. FocusPrevious gives "Shift+Tab" and Throttle "↑ / W" by
    // default.
    if (!last.empty()) label += " / ";
    label += name;
    last = name;
  }
  return label;
}

std::string KeyBindings::PadLabel(Control control) {
  const KeyBinding& binding = Of(control);
  // Starts from the axis text, so a button bound to Throttle is shown beside the trigger, as in
  // "RT / A". A control with neither gets a dash.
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
  // One row per control in enum order, fixed ones included, with tabs between the three columns:
  // "Pause", "Esc / P" and "Start" by default.
  for (const KeyBinding& binding : Current()) {
    page += std::string(binding.does) + "\t" + KeyLabel(binding.control) + "\t" +
            PadLabel(binding.control) + "\n";
  }
  // Drops the last newline so that the page does not end in an empty row.
  if (!page.empty()) page.pop_back();
  return page;
}

}  // namespace vehicle
