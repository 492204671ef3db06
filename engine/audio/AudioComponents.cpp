#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioComponents() {
  RegisterComponent<AudioSource>();
}

}  // namespace engine
