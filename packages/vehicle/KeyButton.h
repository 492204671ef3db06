#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineSystem.h"
#include "packages/vehicle/KeyBindings.h"

namespace engine {
class Engine;
class Text;
}  // namespace engine

namespace vehicle {

// Gives an interface button a key of the KeyBindings table: the key presses the button exactly
// when a finger could, that is while the button is shown, interactable and not covered by a
// panel. A small label in the button's corner names the key.
class KeyButton : public engine::Behaviour {
 public:
  // Set in the scene.
  Control control = Control::Activate;
  bool showLabel = true;

  // The label it made ("KeyLabel" child), or nullptr.
  engine::Text* label() const;

  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<KeyButton>& builder);

 private:
  // The bindings' version its tag was written for.
  uint64_t labelledVersion_ = 0;
};

// Reads the KeyBindings table each frame for what is not driving: presses the KeyButton of a
// control whose key went down (the top-most one when several could take it), and moves and uses
// the interface's keyboard focus. Keys go to a text field while one is being edited.
class KeyShortcuts final : public engine::EngineSystem {
 public:
  // Added once; between frames.
  static KeyShortcuts& Install(engine::Engine& engine);

  void InputPhase(engine::Scene& scene) override;
};

// The controls page: fills its Text with every key and pad binding, one line each, each time it
// is shown (so it lists the keys as rebound), and opens and closes its panel.
class KeyList : public engine::Behaviour {
 public:
  // Set in the scene: the texts for the three columns (what it does, keys, pad).
  engine::Ref<engine::Text> does;
  engine::Ref<engine::Text> keys;
  engine::Ref<engine::Text> pad;

  void OnEnable() override;
  void Show();
  void Hide();

  static void Reflect(engine::TypeBuilder<KeyList>& builder);
};

}  // namespace vehicle
