/*
 * Registers AudioSource and ButtonSounds by type, so that scene data can name them.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ButtonSounds.h"
#include "engine/core/GameObject.h"

namespace engine {

void RegisterAudioComponents() {
  RegisterComponent<AudioSource>();
  RegisterComponent<ButtonSounds>();
}

}  // namespace engine
