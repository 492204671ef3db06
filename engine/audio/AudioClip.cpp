/*
 * Checks, converts and hands out the samples of a sound. A clip either holds its samples from
 * construction or has a fixed length and perhaps a source. Open prefers a stream from that source
 * and otherwise goes through Samples, which loads on demand and remembers the result only weakly.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

void CheckChannels(int channels) {
  if (channels != 1 && channels != 2) {
    throw std::invalid_argument("an audio clip has 1 or 2 channels, not " +
                                std::to_string(channels));
  }
}

}  // namespace

AudioClip::AudioClip(int channels, Pcm samples) : channels_(channels), frames_(0) {
  // Must come before the modulo and division below, which a channel count of 0 would break.
  CheckChannels(channels);
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    throw std::invalid_argument("an audio clip of " + std::to_string(channels) +
                                " channels cannot hold " + std::to_string(samples.size()) +
                                " samples: that is not a whole number of frames");
  }
  frames_ = static_cast<int64_t>(samples.size()) / channels;
  held_ = std::make_shared<const Pcm>(std::move(samples));
}

AudioClip::AudioClip(int channels, int64_t frames, std::shared_ptr<Source> source)
    : channels_(channels), frames_(frames), source_(std::move(source)) {
  CheckChannels(channels);
  if (frames < 0) {
    throw std::invalid_argument("an audio clip cannot last " + std::to_string(frames) + " frames");
  }
}

int16_t AudioClip::ToPcm(float sample) {
  // Scaling by 32767 keeps both ends within 16 bits: 1 becomes 32767, -1 becomes -32767.
  return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(int channels, std::span<const float> samples) {
  Pcm pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), &ToPcm);
  return std::make_shared<AudioClip>(channels, std::move(pcm));
}

AudioClip::Playback AudioClip::Open() const {
  if (!held_ && source_) {
    if (std::unique_ptr<Stream> stream = source_->Open()) return {nullptr, std::move(stream)};
  }
  return {Samples(), nullptr};
}

std::shared_ptr<const AudioClip::Pcm> AudioClip::Samples() const {
  if (held_ || !source_) return held_;
  // Held during the load as well, so a second caller waits and then finds the first one's samples
  // through the weak pointer.
  std::lock_guard<std::mutex> lock(loading_);
  if (auto shared = loaded_.lock()) return shared;
  std::shared_ptr<const Pcm> pcm = source_->Load();
  if (pcm && pcm->size() != static_cast<size_t>(frames_ * channels_)) {
    Log::Error("The sound \"" + Name() + "\" came with " + std::to_string(pcm->size()) +
               " samples instead of " + std::to_string(frames_ * channels_) + "; it plays silent");
    // Voices index by the clip's declared length, so a shorter buffer would be read past its end.
    pcm = nullptr;
  }
  loaded_ = pcm;
  return pcm;
}

}  // namespace engine
