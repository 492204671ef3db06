/*
 * Mixes the voices of all channels into interleaved stereo floats. A channel has one main clip and
 * a list of one-shots that share its pause, volume and pitch. Control calls change channels under
 * mutex_, and Render holds the same mutex while it advances each voice, drops the finished ones
 * and moves the clock on. A voice reads either whole samples in memory or a Window over a stream.
 * Playback at an unchanging normal rate takes a plain copying path, and other rates go through
 * interpolation.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using Lock = std::lock_guard<std::mutex>;

float Sample(const int16_t* samples, int64_t index) {
  // Dividing by 32768 maps the full 16-bit range into [-1, 1): -32768 becomes -1 and 16384 becomes
  // 0.5.
  return samples[index] * (1.0f / 32768.0f);
}

float ClampVolume(float volume) {
  // NaN from a broken slider reads as silence rather than poisoning the whole mix.
  if (!(volume >= 0.0f)) return 0.0f;
  return std::min(volume, 1.0f);
}

}  // namespace

AudioMixer::ChannelId AudioMixer::OpenChannel() {
  Lock lock(mutex_);
  // Ids count up instead of being reused, so a late call with a closed id finds no channel and
  // does nothing.
  const ChannelId id = nextId_++;
  channels_.emplace(id, Channel{});
  return id;
}

void AudioMixer::CloseChannel(ChannelId id) {
  Lock lock(mutex_);
  channels_.erase(id);
}

// Call with mutex_ held, and use the pointer only while it stays held, since CloseChannel may
// erase the channel afterwards.
AudioMixer::Channel* AudioMixer::Find(ChannelId id) {
  auto found = channels_.find(id);
  return found == channels_.end() ? nullptr : &found->second;
}

const AudioMixer::Channel* AudioMixer::Find(ChannelId id) const {
  auto found = channels_.find(id);
  return found == channels_.end() ? nullptr : &found->second;
}

AudioMixer::Window::Window(std::unique_ptr<AudioClip::Stream> stream, int channels)
    : stream_(std::move(stream)), samples_(static_cast<size_t>(kWindowFrames * channels)) {}

// Index, total and available count single samples, not frames. A request outside the window
// refills it starting at that index, so going back to the start of a loop simply reads again. If
// the buffer holds 8 of 20 samples, index 5 leaves 3 available, index 8 reads the next 8, and
// index 16 reads only the last 4. After one failed read the window stays silent for good.
const int16_t* AudioMixer::Window::From(int64_t index, int64_t total, int64_t& available) {
  available = 0;
  if (failed_ || index < 0 || index >= total) return nullptr;
  if (index < first_ || index >= first_ + count_) {
    first_ = index;
    count_ = std::min(static_cast<int64_t>(samples_.size()), total - index);
    if (!stream_->Read(first_, samples_.data(), static_cast<size_t>(count_))) {
      failed_ = true;
      return nullptr;
    }
  }
  available = first_ + count_ - index;
  return samples_.data() + (index - first_);
}

AudioMixer::Voice AudioMixer::Start(std::shared_ptr<const AudioClip> clip,
                                    AudioClip::Playback playback, float volumeScale) {
  Voice voice;
  if (playback.stream) {
    // Reads the channel count before the clip is moved into the voice below; afterwards the
    // pointer would be empty.
    voice.window = std::make_unique<Window>(std::move(playback.stream), clip->channels());
  }
  voice.clip = std::move(clip);
  voice.samples = std::move(playback.samples);
  voice.volumeScale = volumeScale;
  return voice;
}

// Gives a pointer to the samples at `frame` and sets `frames` to how many can be read there in one
// run. In memory that is the rest of the clip; for a stream it is what the window holds, in whole
// frames. Null means silence.
const int16_t* AudioMixer::FramesAt(Voice& voice, int64_t frame, int64_t& frames) {
  const int channels = voice.clip->channels();
  frames = voice.clip->frames() - frame;
  if (voice.samples) return voice.samples->data() + frame * channels;
  if (!voice.window) return nullptr;
  int64_t available = 0;
  const int16_t* samples =
      voice.window->From(frame * channels, voice.clip->frames() * channels, available);
  frames = available / channels;
  return frames > 0 ? samples : nullptr;
}

float AudioMixer::SampleAt(Voice& voice, int64_t index) {
  if (voice.samples) return Sample(voice.samples->data(), index);
  if (!voice.window) return 0.0f;
  int64_t available = 0;
  const int16_t* sample =
      voice.window->From(index, voice.clip->frames() * voice.clip->channels(), available);
  return sample != nullptr ? Sample(sample, 0) : 0.0f;
}

void AudioMixer::Play(ChannelId id, std::shared_ptr<const AudioClip> clip) {
  // A clip that loads its samples (or opens their stream) does it here, before the lock the
  // sound device waits on.
  AudioClip::Playback playback = clip ? clip->Open() : AudioClip::Playback{};
  Lock lock(mutex_);
  Channel* channel = Find(id);
  if (channel == nullptr) return;
  channel->paused = false;
  // Starting clears any scheduled end, so SetScheduledEndTime has to be called after Play to have
  // effect.
  channel->scheduledEnd = -1;
  if (clip) {
    channel->clip = Start(std::move(clip), std::move(playback), 1.0f);
  } else {
    // Playing a null clip ends the main clip only; one-shots already sounding go on.
    channel->clip.reset();
  }
}

void AudioMixer::Stop(ChannelId id) {
  Lock lock(mutex_);
  Channel* channel = Find(id);
  if (channel == nullptr) return;
  channel->clip.reset();
  channel->oneShots.clear();
  channel->paused = false;
  channel->scheduledEnd = -1;
}

// Unlike Stop, leaves the one-shots and the paused state as they are.
void AudioMixer::StopClip(ChannelId id) {
  Lock lock(mutex_);
  Channel* channel = Find(id);
  if (channel == nullptr) return;
  channel->clip.reset();
  channel->scheduledEnd = -1;
}

void AudioMixer::Pause(ChannelId id) {
  Lock lock(mutex_);
  // Render skips a paused channel entirely, so its clip and one-shots keep their positions.
  if (Channel* channel = Find(id)) channel->paused = true;
}

void AudioMixer::UnPause(ChannelId id) {
  Lock lock(mutex_);
  if (Channel* channel = Find(id)) channel->paused = false;
}

void AudioMixer::PlayOneShot(ChannelId id, std::shared_ptr<const AudioClip> clip,
                             float volumeScale) {
  if (!clip) return;
  AudioClip::Playback playback = clip->Open();
  Lock lock(mutex_);
  Channel* channel = Find(id);
  if (channel == nullptr) return;
  // The scale has no upper limit here; a loud result is held back only by the final clamp in
  // Render.
  channel->oneShots.push_back(
      Start(std::move(clip), std::move(playback), std::max(0.0f, volumeScale)));
}

void AudioMixer::SetVolume(ChannelId id, float volume) {
  Lock lock(mutex_);
  if (Channel* channel = Find(id)) channel->volume = ClampVolume(volume);
}

void AudioMixer::SetMusic(ChannelId id, bool music) {
  Lock lock(mutex_);
  if (Channel* channel = Find(id)) channel->music = music;
}

void AudioMixer::SetLoop(ChannelId id, bool loop) {
  Lock lock(mutex_);
  if (Channel* channel = Find(id)) channel->loop = loop;
}

void AudioMixer::SetPitch(ChannelId id, float pitch) {
  Lock lock(mutex_);
  Channel* channel = Find(id);
  if (channel == nullptr) return;
  // NaN from a broken curve keeps the rate it had.
  if (std::isnan(pitch)) return;
  channel->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  // Only a sounding channel has anything to glide from.
  if (!channel->clip && channel->oneShots.empty()) channel->mixedPitch = channel->pitch;
}

void AudioMixer::SetScheduledEndTime(ChannelId id, double clockSeconds) {
  Lock lock(mutex_);
  Channel* channel = Find(id);
  if (channel == nullptr) return;
  // Stored in frames of the mixer's clock, not of the clip: at 44100 frames per second, 2.5
  // becomes 110250. A time already past leaves a limit of 0, which ends the clip at the next mix
  // of its channel.
  channel->scheduledEnd = std::max<int64_t>(0, std::llround(clockSeconds * kFrequency));
}

ChannelState AudioMixer::State(ChannelId id) const {
  Lock lock(mutex_);
  const Channel* channel = Find(id);
  if (channel == nullptr) return {};
  ChannelState state;
  state.paused = channel->paused;
  // Describes the main clip alone: a channel with only one-shots sounding is not playing, though
  // they are counted below.
  state.playing = channel->clip.has_value() && !channel->paused;
  state.time = channel->clip ? static_cast<double>(channel->clip->position) / kFrequency : 0.0;
  state.oneShots = static_cast<int>(channel->oneShots.size());
  state.pitch = channel->pitch;
  return state;
}

float AudioMixer::ListenerVolume() const {
  Lock lock(mutex_);
  return listenerVolume_;
}

void AudioMixer::SetListenerVolume(float volume) {
  Lock lock(mutex_);
  listenerVolume_ = ClampVolume(volume);
}

float AudioMixer::EffectsVolume() const {
  Lock lock(mutex_);
  return effectsVolume_;
}

void AudioMixer::SetEffectsVolume(float volume) {
  Lock lock(mutex_);
  effectsVolume_ = ClampVolume(volume);
}

double AudioMixer::Clock() const {
  Lock lock(mutex_);
  return static_cast<double>(clockFrames_) / kFrequency;
}

int64_t AudioMixer::ClockFrames() const {
  Lock lock(mutex_);
  return clockFrames_;
}

int AudioMixer::SoundingVoices() const {
  Lock lock(mutex_);
  int count = 0;
  for (const auto& [id, channel] : channels_) {
    if (channel.paused) continue;
    count += (channel.clip ? 1 : 0) + static_cast<int>(channel.oneShots.size());
  }
  return count;
}

// Adds one voice to `out` and returns whether it lives on; on false the caller removes it. `limit`
// is the number of frames until a scheduled end. Without output or gain the position still
// advances, so muted and silent playback end on time. A looping clip of 100 frames at position 90,
// asked for 30, mixes 10, wraps, mixes 20 and stops at position 20.
bool AudioMixer::RenderVoice(Voice& voice, float* out, int64_t frames, int64_t limit, float gain,
                             bool loop, Glide rate) {
  if (!rate.Unity()) return RenderResampled(voice, out, frames, limit, gain, loop, rate);
  const AudioClip& clip = *voice.clip;
  const int64_t length = clip.frames();
  // An empty clip has nothing to loop over; it simply ends.
  if (length == 0) return false;
  int64_t done = 0;
  const int64_t budget = std::min(frames, limit);
  while (done < budget) {
    int64_t run = std::min(budget - done, length - voice.position);
    int64_t at = 0;
    const int16_t* samples =
        out != nullptr && gain > 0.0f ? FramesAt(voice, voice.position, at) : nullptr;
    if (samples != nullptr) {
      // A streamed voice mixes what its window holds, then moves the window on.
      run = std::min(run, at);
      float* target = out + done * 2;
      if (clip.channels() == 1) {
        for (int64_t i = 0; i < run; ++i) {
          const float sample = Sample(samples, i) * gain;
          target[2 * i] += sample;
          target[2 * i + 1] += sample;
        }
      } else {
        for (int64_t i = 0; i < run; ++i) {
          target[2 * i] += Sample(samples, 2 * i) * gain;
          target[2 * i + 1] += Sample(samples, 2 * i + 1) * gain;
        }
      }
    }
    voice.position += run;
    done += run;
    if (voice.position >= length) {
      if (!loop) return false;
      voice.position = 0;
    }
  }
  // Reaching a scheduled end stops the voice, even when it falls on the last frame of this mix.
  return limit > done;
}

// Below this, every whole number of frames is exact as a double.
constexpr double kWholeFrames = 4.0e15;

// Plays at a changing rate by blending each pair of neighbouring frames, with `fraction` as the
// place between them. The rate slides across the mix: from 1 to 2 over 4 frames, the steps are 1,
// 1.25, 1.5 and 1.75, and the next mix begins at 2.
bool AudioMixer::RenderResampled(Voice& voice, float* out, int64_t frames, int64_t limit,
                                 float gain, bool loop, Glide rate) {
  const AudioClip& clip = *voice.clip;
  const int64_t length = clip.frames();
  if (length == 0) return false;
  const int64_t budget = std::min(frames, limit);
  const int channels = clip.channels();
  const bool audible = out != nullptr && gain > 0.0f && (voice.samples || voice.window);
  // Divided by the full mix length, not the budget, so a voice cut short by its limit follows the
  // same slope as the others on its channel.
  const double step = (rate.to - rate.from) / static_cast<double>(frames);
  // The place in the clip is kept in locals while mixing: through `voice` the compiler would
  // store and reload it at every frame, as `out` might alias it.
  double fraction = voice.fraction;
  int64_t position = voice.position;
  const auto keep = [&](bool playing) {
    voice.fraction = fraction;
    voice.position = position;
    return playing;
  };
  for (int64_t i = 0; i < budget; ++i) {
    if (audible) {
      // The frame after the last one is the first again in a loop, silence otherwise.
      const int64_t next = position + 1 < length ? position + 1 : (loop ? 0 : -1);
      const float blend = static_cast<float>(fraction);
      for (int c = 0; c < 2; ++c) {
        const int source = channels == 1 ? 0 : c;
        const float from = SampleAt(voice, position * channels + source);
        const float to = next >= 0 ? SampleAt(voice, next * channels + source) : 0.0f;
        out[2 * i + c] += (from + (to - from) * blend) * gain;
      }
    }
    fraction += rate.from + step * static_cast<double>(i);
    // Truncation is the floor for the positive steps the mixer plays at, and cheaper.
    const int64_t whole = fraction >= 0.0 && fraction < kWholeFrames
                              ? static_cast<int64_t>(fraction)
                              : static_cast<int64_t>(std::floor(fraction));
    fraction -= static_cast<double>(whole);
    position += whole;
    if (position >= length) {
      if (!loop) return keep(false);
      // A modulo rather than a reset, because a fast step can overshoot the end, even by several
      // lengths of a short clip: position 7 in a clip of 3 frames becomes 1.
      position %= length;
    }
  }
  return keep(limit > budget);
}

// Fills `out` with `frames` stereo frames, or with null only advances voices and clock.
void AudioMixer::Render(float* out, int64_t frames) {
  if (frames <= 0) return;
  if (out != nullptr) std::fill(out, out + frames * 2, 0.0f);
  Lock lock(mutex_);
  constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();
  for (auto& [id, channel] : channels_) {
    if (channel.paused) continue;
    const float gain = channel.volume * listenerVolume_ * (channel.music ? 1.0f : effectsVolume_);
    // The glide starts at the pitch the last mix ended on, which avoids a jump in the sound. It is
    // copied before mixedPitch is updated, and the clip and all one-shots of the channel use the
    // same copy.
    const Glide rate{channel.mixedPitch, channel.pitch};
    channel.mixedPitch = channel.pitch;
    if (channel.clip) {
      int64_t limit = kNoLimit;
      if (channel.scheduledEnd >= 0)
        limit = std::max<int64_t>(0, channel.scheduledEnd - clockFrames_);
      if (!RenderVoice(*channel.clip, out, frames, limit, gain, channel.loop, rate)) {
        channel.clip.reset();
        channel.scheduledEnd = -1;
      }
    }
    auto& shots = channel.oneShots;
    shots.erase(std::remove_if(shots.begin(), shots.end(),
                               [&](Voice& shot) {
                                 // The call that mixes a one-shot also decides whether it is
                                 // removed. One-shots never loop and ignore the scheduled end.
                                 return !RenderVoice(shot, out, frames, kNoLimit,
                                                     gain * shot.volumeScale, false, rate);
                               }),
                shots.end());
  }
  // Advanced only after every channel is mixed, because the limits above are measured from the
  // start of this block. It also moves when all channels are paused.
  clockFrames_ += frames;
  if (out != nullptr) {
    // Clamped after summing, so voices can still cancel out: 0.8 + 0.6 - 0.5 gives 0.9, where
    // clamping along the way would give 0.5.
    for (int64_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
}

}  // namespace engine
