/*
 * Hooks a click sound onto the buttons below an object and remembers them in heard_, so Listen can
 * run again after more are added. References are resolved at the moment of the click.
 */
#include "engine/audio/ButtonSounds.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"

namespace engine {

void ButtonSounds::Awake() {
  Listen();
}

void ButtonSounds::Listen() {
  // The listener can outlive this component, so it captures a Ref to test and not a bare pointer.
  Ref<ButtonSounds> self(this);
  for (Button* button : gameObject().GetComponentsInChildren<Button>(true)) {
    const bool known = std::any_of(heard_.begin(), heard_.end(), [&](const Ref<Component>& ref) {
      return ref.TryGet() == button;
    });
    if (known) continue;
    heard_.emplace_back(button);
    button->onClick.AddListener([self] {
      if (ButtonSounds* alive = self.TryGet(); alive != nullptr && alive->IsActiveAndEnabled()) {
        alive->Play();
      }
    });
  }
}

void ButtonSounds::Play() {
  AudioSource* speaker = source.TryGet();
  // Tested here so that a click on a disabled speaker passes without PlayOneShot's warning.
  if (speaker == nullptr || !speaker->IsActiveAndEnabled() || !click.IsAlive()) return;
  speaker->PlayOneShot(click, volume);
}

void ButtonSounds::Reflect(TypeBuilder<ButtonSounds>& builder) {
  Field(builder, "source", &ButtonSounds::source);
  Field(builder, "click", &ButtonSounds::click);
  Field(builder, "volume", &ButtonSounds::volume);
  builder.Op("Listen", &ButtonSounds::Listen);
}

}  // namespace engine
