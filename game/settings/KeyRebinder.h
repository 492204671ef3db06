#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "packages/vehicle/KeyBindings.h"

namespace game {

// The rebinding part of the controls page: a row per rebindable control, with its key and its
// pad button on two buttons. Pressing one waits for the new key (or pad button); Escape keeps
// the old one. The choice takes effect at once and is stored, and every start of the game
// puts the stored bindings back.
class KeyRebinder : public engine::Behaviour {
 public:
  // Set in the scene: three containers, each with one child per rebindable control named
  // after it ("Throttle", "Pause", ...): a Text in `does`, a button with a "Label" Text child in
  // `keys` and in `pad`.
  engine::Ref<engine::GameObject> does;
  engine::Ref<engine::GameObject> keys;
  engine::Ref<engine::GameObject> pad;
  // Says what the page waits for.
  engine::Ref<engine::Text> prompt;

  static void Reflect(engine::TypeBuilder<KeyRebinder>& b);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Bound to the buttons, with the control's name.
  void ListenKey(const std::string& control);
  void ListenPad(const std::string& control);
  // Every control back to its keys of a fresh install.
  void ResetKeys();

  // The bindings kept in the store, put back at game start. A stored value that is no key or
  // button is logged, and that control keeps its bindings.
  static void ApplyStored();

 private:
  void Listen(const std::string& control, bool pad);
  void StopListening();
  void Refresh();
  static void Store();

  std::optional<vehicle::Control> listeningTo_;
  bool listeningForPad_ = false;
  uint64_t listenedSince_ = 0;
};

}  // namespace game
