/*
 * Static access to the volumes kept in the installed audio system's mixer. Nothing is stored here:
 * each call looks the system up again, so it follows whichever one is installed at that moment.
 */
#include "engine/audio/AudioListener.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The running mixer, or nullptr with `operation` logged as ignored.
AudioMixer* MixerFor(const char* operation) {
  AudioSystem* system = AudioSystem::Find();
  if (system == nullptr) {
    Log::Error(std::string("AudioListener::") + operation +
               " ignored: no audio system is installed");
    return nullptr;
  }
  return &system->Mixer();
}

}  // namespace

float AudioListener::volume() {
  // Getters look the system up themselves instead of using MixerFor, so reading a volume without a
  // system logs no error.
  AudioSystem* system = AudioSystem::Find();
  return system == nullptr ? 1.0f : system->Mixer().ListenerVolume();
}

void AudioListener::SetVolume(float volume) {
  if (AudioMixer* mixer = MixerFor("SetVolume")) mixer->SetListenerVolume(volume);
}

float AudioListener::effectsVolume() {
  AudioSystem* system = AudioSystem::Find();
  return system == nullptr ? 1.0f : system->Mixer().EffectsVolume();
}

void AudioListener::SetEffectsVolume(float volume) {
  if (AudioMixer* mixer = MixerFor("SetEffectsVolume")) mixer->SetEffectsVolume(volume);
}

}  // namespace engine
