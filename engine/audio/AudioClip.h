#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A sound: 16-bit PCM at 44100 frames per second, mono or stereo, samples interleaved by frame.
// Clips are shared assets; the mixer plays them from any number of sources at once and never
// changes them. Most clips hold their samples; a long one (music) may keep them elsewhere and
// load them when it is played, and a clip nobody will hear (a headless run) has a length but no
// samples at all: it plays silence with the same positions and ends.
class AudioClip : public Object {
 public:
  static constexpr int kFrequency = 44100;
  using Pcm = std::vector<int16_t>;

  // A clip's samples read a piece at a time from where they are kept, for one voice: a long
  // clip (music) plays from one without being held whole.
  class Stream {
   public:
    virtual ~Stream() = default;
    // Copies `count` samples from sample `first` on into `out`; false when they cannot be
    // read. Called on the sound device's thread.
    virtual bool Read(int64_t first, int16_t* out, size_t count) = 0;
  };

  // Where a clip that does not hold its samples gets them when it is played.
  class Source {
   public:
    virtual ~Source() = default;
    // The clip's samples, read back or made again; nullptr when they cannot be had (the reason
    // logged). May take a while.
    virtual std::shared_ptr<const Pcm> Load() = 0;
    // A stream of exactly the clip's samples to play from instead of loading them all, or
    // nullptr when they cannot be streamed (the clip then loads them).
    virtual std::unique_ptr<Stream> Open() { return nullptr; }
  };

  // What one voice plays from: the samples held or loaded, or a stream of them; neither for a
  // clip nobody hears.
  struct Playback {
    std::shared_ptr<const Pcm> samples;
    std::unique_ptr<Stream> stream;
  };

  // Throws std::invalid_argument for a channel count other than 1 or 2, or a sample count that
  // is not a whole number of frames.
  AudioClip(int channels, Pcm samples);
  // A clip of `frames` frames whose samples come from `source` when it is played; without a
  // source it is never heard. Throws std::invalid_argument as above, or for negative frames.
  AudioClip(int channels, int64_t frames, std::shared_ptr<Source> source = nullptr);
  // Float samples in [-1, 1]; louder ones are clipped.
  static std::shared_ptr<AudioClip> FromFloats(int channels, std::span<const float> samples);
  // One float sample in [-1, 1] (louder ones clipped) as the clip stores it.
  static int16_t ToPcm(float sample);

  int channels() const { return channels_; }
  int frequency() const { return kFrequency; }
  int64_t frames() const { return frames_; }
  // Seconds of sound.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / kFrequency); }

  // The samples to play: those held, or the source's, loaded on the game's thread before the
  // clip goes to the mixer. Voices sounding at the same time share one load, and a loaded clip
  // lets its samples go once no voice plays them. nullptr for a clip nobody hears, or when the
  // source fails (or gives the wrong number of samples, which is logged).
  std::shared_ptr<const Pcm> Samples() const;
  // What a voice about to play the clip plays from: a stream of the source's when it has one,
  // the samples otherwise. Called on the game's thread.
  Playback Open() const;

 private:
  int channels_;
  int64_t frames_;
  std::shared_ptr<const Pcm> held_;
  std::shared_ptr<Source> source_;
  mutable std::mutex loading_;
  mutable std::weak_ptr<const Pcm> loaded_;
};

}  // namespace engine
