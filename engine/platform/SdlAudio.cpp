#include "engine/platform/SdlAudio.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {

SdlAudio::~SdlAudio() {
  Stop();
}

bool SdlAudio::Start(AudioMixer& mixer) {
  Stop();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Sound: no audio system: ") + SDL_GetError());
    return false;
  }
  subsystem_ = true;
  mixer_ = &mixer;
  SDL_AudioSpec wanted{};
  wanted.freq = AudioMixer::kFrequency;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudio::Pull;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts whatever the card wants from our exact format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device_ == 0) {
    Log::Warning(std::string("Sound: cannot open the audio device: ") + SDL_GetError());
    Stop();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Stop() {
  if (device_ != 0) {
    // Closing waits for a running callback, so the mixer is never touched after this.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  mixer_ = nullptr;
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

void SdlAudio::Pull(void* self, uint8_t* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  const int64_t frames = bytes / static_cast<int>(2 * sizeof(float));
  audio->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
