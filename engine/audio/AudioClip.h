#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A sound held in memory: 16-bit PCM at 44100 frames per second, mono or stereo, samples
// interleaved by frame. Clips are shared assets; the mixer plays them from any number of
// sources at once and never changes them.
class AudioClip : public Object {
 public:
  static constexpr int kFrequency = 44100;

  // Throws std::invalid_argument for a channel count other than 1 or 2, or a sample count that
  // is not a whole number of frames.
  AudioClip(int channels, std::vector<int16_t> samples);
  // Float samples in [-1, 1]; louder ones are clipped.
  static std::shared_ptr<AudioClip> FromFloats(int channels, std::span<const float> samples);

  int channels() const { return channels_; }
  int frequency() const { return kFrequency; }
  int64_t frames() const { return frames_; }
  // Seconds of sound.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / kFrequency); }
  const std::vector<int16_t>& samples() const { return samples_; }

  // One sample as a float in [-1, 1].
  float Sample(int64_t frame, int channel) const {
    return samples_[static_cast<size_t>(frame * channels_ + channel)] * (1.0f / 32768.0f);
  }

 private:
  int channels_;
  int64_t frames_;
  std::vector<int16_t> samples_;
};

}  // namespace engine
