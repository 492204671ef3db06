#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

// The interface's click: every button on this object or below it (shown or hidden at the
// moment) plays `click` through `source` when it is clicked, however the click came (pointer,
// keyboard or code). Put one on a canvas and the whole menu answers.
class ButtonSounds : public Behaviour {
 public:
  // Set in the scene.
  Ref<AudioSource> source;
  Ref<AudioClip> click;
  float volume = 1.0f;

  // Buttons found so far; each is listened to once however often Awake or Listen runs.
  int buttonsHeard() const { return static_cast<int>(heard_.size()); }
  // Listens to buttons added below the object since the last call.
  void Listen();

  void Awake() override;

  static void Reflect(TypeBuilder<ButtonSounds>& builder);

 private:
  void Play();

  std::vector<Ref<Component>> heard_;
};

}  // namespace engine
