#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/input/InputCodes.h"

namespace vehicle {

// Everything the player can do from a keyboard or a gamepad. Driving reads the first six; the
// others press the on-screen button that carries the same control (KeyButton), or move the
// interface's keyboard focus.
enum class Control {
  Throttle,
  Brake,
  SteerLeft,
  SteerRight,
  Handbrake,
  Boost,
  StartEngine,
  SeatBelt,
  LeftSignal,
  RightSignal,
  ChangeView,
  Pause,
  Back,
  FocusNext,
  FocusPrevious,
  FocusUp,
  FocusDown,
  FocusLeft,
  FocusRight,
  Activate,
  Count
};

// One control's keys and pad inputs. Unused slots hold Key::Count / GamepadButton::Count.
struct KeyBinding {
  Control control;
  // What the control does, as the controls page lists it.
  std::string_view does;
  // Either key works; `withShift` asks for a shift key held with them (Shift+Tab).
  std::array<engine::Key, 2> keys;
  bool withShift;
  std::array<engine::GamepadButton, 2> pad;
  // A pad input that is no button (a trigger or a stick), as the controls page names it.
  std::string_view padAxis;
};

// The one table of key and pad bindings: driving, the dashboard buttons and the interface all
// read it, and the controls page and the buttons' key labels are written from it.
class KeyBindings {
 public:
  static std::span<const KeyBinding> All();
  static const KeyBinding& Of(Control control);
  // The control a scene file names ("SeatBelt", "Pause", ...).
  static std::optional<Control> Find(std::string_view name);
  static std::string_view NameOf(Control control);

  // Held / went down this frame, by any of its keys or pad buttons.
  static bool Held(Control control);
  static bool Pressed(Control control);

  // A key as the label on a button shows it: "B", "Esc", "Enter", "←".
  static std::string KeyName(engine::Key key);
  static std::string PadName(engine::GamepadButton button);
  // The control's keys for a button's label: "Esc / P".
  static std::string KeyLabel(Control control);
  // The pad inputs for the controls page: "Start", "RT", "—".
  static std::string PadLabel(Control control);
  // One line per control: what it does, its keys, its pad inputs (tab-separated).
  static std::string PageText();
};

}  // namespace vehicle
