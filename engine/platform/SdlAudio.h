#pragma once

#include <cstdint>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The sound card through SDL: a float stereo device at the mixer's 44100 Hz whose callback, on
// SDL's audio thread, pulls each buffer straight from the mixer.
class SdlAudio final : public AudioBackend {
 public:
  SdlAudio() = default;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio() override;

  bool Start(AudioMixer& mixer) override;
  void Stop() override;
  void FrameElapsed(double /*realSeconds*/) override {}
  const char* Name() const override { return "sdl"; }

  // Frames per device buffer: about 23 ms, short enough for a crash to sound with the picture.
  static constexpr int kBufferFrames = 1024;

 private:
  static void Pull(void* self, uint8_t* stream, int bytes);

  AudioMixer* mixer_ = nullptr;
  uint32_t device_ = 0;
  bool subsystem_ = false;
};

}  // namespace engine
