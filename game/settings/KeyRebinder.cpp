/*
 * Rebinding is a small state machine around listeningTo_. A button's operation starts the wait,
 * Update polls for a press, and a successful bind, the reserved key, a closed page or a reset ends
 * it. The live bindings belong to the static KeyBindings; Store copies them to Prefs and
 * ApplyStored copies them back, both naming entries through SlotKey. Refresh redraws the rows from
 * the live bindings and the wait state, so it has to follow a change to either.
 */
#include "game/settings/KeyRebinder.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Fields.h"
#include "game/core/Keys.h"

namespace game {

namespace {

using vehicle::Control;
using vehicle::KeyBindings;

constexpr const char* kIdlePrompt = "Press a key or pad button to change it.";

// Stored names count slots from 1: the second slot of "Throttle" is the prefix, then "2", then
// "Throttle". Changing this format would leave the players' stored choices unread.
std::string SlotKey(const char* prefix, int slot, Control control) {
  return std::string(prefix) + std::to_string(slot) + std::string(KeyBindings::NameOf(control));
}

// Gives null when the row, its "Label" child or the Text is absent; Refresh then skips that label
// and still fills the others.
engine::Text* Label(const engine::Ref<engine::GameObject>& container, Control control,
                    bool onButton) {
  engine::GameObject* row = container->Find(std::string(KeyBindings::NameOf(control)));
  if (row == nullptr) return nullptr;
  if (onButton) row = row->Find("Label");
  return row == nullptr ? nullptr : row->GetComponent<engine::Text>();
}

}  // namespace

// The strings are the names that scene files use, so renaming one here means changing the scenes
// as well.
void KeyRebinder::Reflect(engine::TypeBuilder<KeyRebinder>& b) {
  engine::Field(b, "does", &KeyRebinder::does);
  engine::Field(b, "keys", &KeyRebinder::keys);
  engine::Field(b, "pad", &KeyRebinder::pad);
  engine::Field(b, "prompt", &KeyRebinder::prompt);
  b.Op("ListenKey", &KeyRebinder::ListenKey)
      .Op("ListenPad", &KeyRebinder::ListenPad)
      .Op("ResetKeys", &KeyRebinder::ResetKeys);
}

void KeyRebinder::OnEnable() {
  Refresh();
}

void KeyRebinder::OnDisable() {
  // A page closed while it waits leaves the keys working as before.
  if (listeningTo_) StopListening();
}

void KeyRebinder::ListenKey(const std::string& control) {
  Listen(control, false);
}

void KeyRebinder::ListenPad(const std::string& control) {
  Listen(control, true);
}

void KeyRebinder::Listen(const std::string& control, bool pad) {
  const std::optional<Control> found = KeyBindings::Find(control);
  // The name arrives as text from the scene, so an unknown or fixed control is refused here. A
  // wait already running goes on untouched.
  if (!found || !KeyBindings::Rebindable(*found)) {
    engine::Log::Error(Describe() + ": \"" + control + "\" is not a control the player may rebind");
    return;
  }
  // A second request during a wait replaces the first, and the Refresh below takes the waiting
  // mark off the old row.
  listeningTo_ = found;
  listeningForPad_ = pad;
  listenedSince_ = engine::Time::FrameCount();
  // Undone in StopListening, which is why each way out of the wait goes through that method.
  KeyBindings::SetListening(true);
  Refresh();
}

void KeyRebinder::Update() {
  if (!listeningTo_) return;
  // The press that opened the wait (Enter on a focused button) is not the new key.
  if (engine::Time::FrameCount() == listenedSince_) return;
  // Tested before the other presses, and in a pad wait too, so this key cancels either kind of
  // wait and is not offered as a binding.
  if (engine::Input::GetKeyDown(KeyBindings::kReservedKey)) {
    StopListening();
    return;
  }
  bool bound = false;
  std::string pressed;
  if (listeningForPad_) {
    if (auto button = KeyBindings::PadWentDown()) {
      bound = KeyBindings::BindPad(*listeningTo_, *button);
      pressed = KeyBindings::PadName(*button);
    }
  } else if (auto key = KeyBindings::KeyWentDown()) {
    bound = KeyBindings::BindKey(*listeningTo_, *key);
    pressed = KeyBindings::KeyName(*key);
  }
  // A refused press leaves the wait open for another try. An empty `pressed` means nothing went
  // down this frame, so the prompt keeps its text.
  if (bound) {
    Store();
    StopListening();
  } else if (!pressed.empty() && prompt.IsAlive()) {
    prompt->SetText(pressed + " does something else: press another (Esc keeps the old one).");
  }
}

void KeyRebinder::StopListening() {
  listeningTo_.reset();
  KeyBindings::SetListening(false);
  Refresh();
}

void KeyRebinder::ResetKeys() {
  // Ending the wait first keeps the next press from rebinding a control that was just reset. That
  // call redraws the old bindings, so the page needs the Refresh below as well.
  if (listeningTo_) StopListening();
  KeyBindings::ResetToDefaults();
  Store();
  Refresh();
}

void KeyRebinder::Refresh() {
  for (const vehicle::KeyBinding& binding : KeyBindings::All()) {
    if (!KeyBindings::Rebindable(binding.control)) continue;
    // An empty listeningTo_ equals no control, so an idle page marks no row as waiting.
    const bool waiting = listeningTo_ == binding.control;
    if (engine::Text* text = Label(does, binding.control, false)) {
      text->SetText(std::string(binding.does));
    }
    if (engine::Text* text = Label(keys, binding.control, true)) {
      text->SetText(waiting && !listeningForPad_ ? "…" : KeyBindings::KeyLabel(binding.control));
    }
    if (engine::Text* text = Label(pad, binding.control, true)) {
      text->SetText(waiting && listeningForPad_ ? "…" : KeyBindings::PadLabel(binding.control));
    }
  }
  if (engine::Text* text = prompt.TryGet()) {
    if (!listeningTo_) {
      text->SetText(kIdlePrompt);
    } else {
      text->SetText(
          std::string(listeningForPad_ ? "Press the pad button for " : "Press the key for ") +
          std::string(KeyBindings::Of(*listeningTo_).does) + " (Esc keeps it).");
    }
  }
}

void KeyRebinder::Store() {
  // Writes every rebindable control, not just the changed one, as one group. The values are the
  // enums' integers, so renumbering the keys or pad buttons would change what stored entries mean.
  engine::Prefs::Atomically([] {
    for (const vehicle::KeyBinding& binding : KeyBindings::All()) {
      if (!KeyBindings::Rebindable(binding.control)) continue;
      for (int slot = 0; slot < 2; ++slot) {
        engine::Prefs::SetInt(SlotKey(keys::kKeyBinding, slot + 1, binding.control),
                              static_cast<int>(binding.keys[static_cast<size_t>(slot)]));
        engine::Prefs::SetInt(SlotKey(keys::kPadBinding, slot + 1, binding.control),
                              static_cast<int>(binding.pad[static_cast<size_t>(slot)]));
      }
    }
  });
}

void KeyRebinder::ApplyStored() {
  for (const vehicle::KeyBinding& binding : KeyBindings::All()) {
    const Control control = binding.control;
    if (!KeyBindings::Rebindable(control)) continue;
    // A slot with nothing stored keeps what it holds.
    std::array<int, 4> stored{static_cast<int>(binding.keys[0]), static_cast<int>(binding.keys[1]),
                              static_cast<int>(binding.pad[0]), static_cast<int>(binding.pad[1])};
    bool any = false;
    for (int slot = 0; slot < 2; ++slot) {
      const auto at = static_cast<size_t>(slot);
      // Slot 0 fills indices 0 (key) and 2 (pad), slot 1 fills 1 and 3. If only the second pad
      // button is stored, stored[3] changes and the other three keep the live values.
      for (auto [prefix, index] :
           {std::pair{keys::kKeyBinding, at}, std::pair{keys::kPadBinding, at + 2}}) {
        const int value = engine::Prefs::GetInt(SlotKey(prefix, slot + 1, control), -1);
        // -1 is the fallback for a missing entry, so it can't stand for a real key or button.
        if (value == -1) continue;
        stored[index] = value;
        any = true;
      }
    }
    if (!any) continue;
    // All four values go in together, so one bad value costs the control its other stored slots
    // too.
    const bool restored = KeyBindings::Restore(
        control, {static_cast<engine::Key>(stored[0]), static_cast<engine::Key>(stored[1])},
        {static_cast<engine::GamepadButton>(stored[2]),
         static_cast<engine::GamepadButton>(stored[3])});
    if (!restored) {
      engine::Log::Warning("Kept the usual keys for " + std::string(binding.does) +
                           ": the stored \"" + SlotKey(keys::kKeyBinding, 1, control) + "\", \"" +
                           SlotKey(keys::kKeyBinding, 2, control) + "\", \"" +
                           SlotKey(keys::kPadBinding, 1, control) + "\" and \"" +
                           SlotKey(keys::kPadBinding, 2, control) +
                           "\" are not all keys and pad buttons");
    }
  }
}

}  // namespace game
