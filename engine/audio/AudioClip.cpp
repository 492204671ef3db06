#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

AudioClip::AudioClip(int channels, std::vector<int16_t> samples)
    : channels_(channels), frames_(0), samples_(std::move(samples)) {
  if (channels != 1 && channels != 2) {
    throw std::invalid_argument("an audio clip has 1 or 2 channels, not " +
                                std::to_string(channels));
  }
  if (samples_.size() % static_cast<size_t>(channels) != 0) {
    throw std::invalid_argument("an audio clip of " + std::to_string(channels) +
                                " channels cannot hold " + std::to_string(samples_.size()) +
                                " samples: that is not a whole number of frames");
  }
  frames_ = static_cast<int64_t>(samples_.size()) / channels;
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(int channels, std::span<const float> samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float clipped = std::clamp(samples[i], -1.0f, 1.0f);
    pcm[i] = static_cast<int16_t>(std::lround(clipped * 32767.0f));
  }
  return std::make_shared<AudioClip>(channels, std::move(pcm));
}

}  // namespace engine
