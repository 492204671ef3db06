#pragma once

#include <cstdint>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing but keeps the audio clock on the game's real frame time, so positions,
// "is playing" and scheduled stops behave exactly as with a sound card. Used headless and in
// tests.
class SilentAudioBackend final : public AudioBackend {
 public:
  bool Start(AudioMixer& mixer) override;
  void Stop() override;
  void FrameElapsed(double realSeconds) override;
  const char* Name() const override { return "silent"; }

 private:
  AudioMixer* mixer_ = nullptr;
  // Real time since Start; the mixer is brought to the nearest frame of it each time, so
  // rounding never accumulates over a long run.
  double elapsed_ = 0.0;
  int64_t framesRendered_ = 0;
};

}  // namespace engine
