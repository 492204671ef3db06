#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/EventBinding.h"
#include "engine/ui/EventHandlers.h"

namespace vehicle {

// An on-screen pedal or arrow: held from the moment a finger goes down on it until that finger
// lifts, wherever it has slid to meanwhile.
class HoldButton : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
 public:
  // Held by a finger and usable: a button hidden or switched off mid-press lets go.
  bool held() const { return pressedBy_ != kNone && IsActiveAndEnabled(); }

  // A key or pad trigger standing in for a finger: the press and release events follow it as
  // they follow a finger, while how far the pedal goes stays the key's own (see held()).
  void HoldByKeys(bool down);

  // Set in the scene: what else a press and a release do (the accelerator also sets the car's
  // drag through the level controller).
  engine::Event<> onPress;
  engine::Event<> onRelease;

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<HoldButton>& builder);

 private:
  static constexpr int kNone = -1000;
  bool pressed() const { return pressedBy_ != kNone || keysHold_; }
  void TellChange(bool wasPressed);

  int pressedBy_ = kNone;
  bool keysHold_ = false;
};

}  // namespace vehicle
