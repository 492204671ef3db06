#pragma once

namespace engine {

// Makes the audio components known to scene data (AudioSource).
void RegisterAudioComponents();

}  // namespace engine
