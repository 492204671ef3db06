#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

float AudioListener::volume() {
  AudioSystem* system = AudioSystem::Find();
  return system == nullptr ? 1.0f : system->Mixer().ListenerVolume();
}

void AudioListener::SetVolume(float volume) {
  AudioSystem* system = AudioSystem::Find();
  if (system == nullptr) {
    Log::Error("AudioListener::SetVolume ignored: no audio system is installed");
    return;
  }
  system->Mixer().SetListenerVolume(volume);
}

}  // namespace engine
