#pragma once

#include <array>
#include <cstdint>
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
  // Escape and the pad's Start always pause, and Escape backs out of every panel: rebinding the
  // pause keeps them beside the new key or button, and no other control can take them.
  static constexpr engine::Key kReservedKey = engine::Key::Escape;
  static constexpr engine::GamepadButton kReservedPad = engine::GamepadButton::Start;

  // The bindings in force, in the order of Control.
  static std::span<const KeyBinding> All();

  // The player may rebind the driving controls, the indicators, the view and the pause.
  static bool Rebindable(Control control);
  // Makes `key` (or `button`) the control's only one. A rebindable control that had it gets the
  // control's old first one instead, so the two swap. Refused (false, nothing changed) for a
  // control that is not rebindable, for no key, for the reserved ones, and for a key or button
  // that starts the engine, fastens the belt or works the panels (Enter, B, Tab; pad Y and X).
  static bool BindKey(Control control, engine::Key key);
  static bool BindPad(Control control, engine::GamepadButton button);
  static void ResetToDefaults();
  // Puts back bindings kept from an earlier run exactly as they were (both slots). Refused for
  // a control that is not rebindable, or for a value that is no key or pad button (Count is an
  // empty slot).
  static bool Restore(Control control, std::array<engine::Key, 2> keys,
                      std::array<engine::GamepadButton, 2> pad);
  // Goes up with every change of the bindings, so what shows them knows when to look again.
  static uint64_t Version();
  // Whether the control holds its keys and pad buttons of a fresh start.
  static bool Default(Control control);

  // While a controls page waits for the player to press the new key or button, the keys press
  // no buttons and move no focus.
  static void SetListening(bool listening);
  static bool Listening();
  // The first key or pad button that went down this frame, if any.
  static std::optional<engine::Key> KeyWentDown();
  static std::optional<engine::GamepadButton> PadWentDown();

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
