/*
 * Gives the mixer no buffer to fill and only moves its clock on: real time is summed, and each
 * call renders the frames still owed.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine {

bool SilentAudioBackend::Start(AudioMixer& mixer) {
  mixer_ = &mixer;
  elapsed_ = 0.0;
  framesRendered_ = 0;
  return true;
}

void SilentAudioBackend::Stop() {
  mixer_ = nullptr;
}

void SilentAudioBackend::FrameElapsed(double realSeconds) {
  // Written as a negated test so that NaN is turned away too.
  if (mixer_ == nullptr || !(realSeconds > 0.0)) return;
  elapsed_ += realSeconds;
  const int64_t target = std::llround(elapsed_ * AudioMixer::kFrequency);
  if (target > framesRendered_) {
    mixer_->Render(nullptr, target - framesRendered_);
    framesRendered_ = target;
  }
}

}  // namespace engine
