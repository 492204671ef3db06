/*
 * Reads the clock from the installed system's mixer on each call; the rate is a constant.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

double AudioSettings::dspTime() {
  AudioSystem* system = AudioSystem::Find();
  return system == nullptr ? 0.0 : system->Mixer().Clock();
}

int AudioSettings::outputSampleRate() {
  return AudioMixer::kFrequency;
}

}  // namespace engine
