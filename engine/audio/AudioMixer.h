#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// What one channel is doing, read in one go so the answers agree with each other.
struct ChannelState {
  bool playing = false;  // the channel's own clip is sounding (not paused, not stopped)
  bool paused = false;
  double time = 0.0;   // position of the channel's own clip, seconds
  float pitch = 1.0f;  // the rate the channel is heading for (see SetPitch)
  int oneShots = 0;    // one-shot plays still sounding
};

// Mixes every playing sound into one stereo stream at 44100 frames per second and keeps the
// audio clock: the number of frames mixed so far. Each audio source owns one channel: its own
// clip (with volume, loop, pause and a stop scheduled on the audio clock) plus any number of
// one-shot plays layered on top. The sound device pulls from Render on its own thread while the
// game changes channels from the main thread, so every operation takes the mixer's lock.
class AudioMixer {
 public:
  static constexpr int kFrequency = AudioClip::kFrequency;
  using ChannelId = uint32_t;

  ChannelId OpenChannel();
  // Silences and forgets the channel. Unknown channels are ignored everywhere.
  void CloseChannel(ChannelId id);

  // Starts the channel's own clip from the beginning (replacing what it played, unpausing it
  // and clearing a scheduled stop). One-shots keep sounding.
  void Play(ChannelId id, std::shared_ptr<const AudioClip> clip);
  // Stops the channel's own clip and every one-shot.
  void Stop(ChannelId id);
  // Stops only the channel's own clip (a new clip was set on the source).
  void StopClip(ChannelId id);
  void Pause(ChannelId id);
  void UnPause(ChannelId id);
  void PlayOneShot(ChannelId id, std::shared_ptr<const AudioClip> clip, float volumeScale);
  void SetVolume(ChannelId id, float volume);
  // A music channel follows its own volume only; every other channel is an effect and also
  // follows the effects volume, so one setting turns all the game's sounds down but the music.
  void SetMusic(ChannelId id, bool music);
  void SetLoop(ChannelId id, bool loop);
  // Playback rate of everything on the channel: 2 plays an octave higher and twice as fast.
  // Clamped to [kMinPitch, kMaxPitch]; a change glides over the next mix instead of jumping,
  // so a pitch set once a frame (an engine following its revs) never clicks.
  void SetPitch(ChannelId id, float pitch);
  // Frames a voice of a streamed clip reads at a time: a third of a second, where a music
  // track held whole would take megabytes.
  static constexpr int64_t kWindowFrames = 16384;
  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 8.0f;
  // The channel's own clip stops when the audio clock reaches `clockSeconds`. A time already
  // passed stops it at the next mix; a paused channel is checked again when it resumes.
  void SetScheduledEndTime(ChannelId id, double clockSeconds);

  ChannelState State(ChannelId id) const;

  float ListenerVolume() const;
  // Clamped to [0, 1]; scales everything the mixer produces.
  void SetListenerVolume(float volume);
  float EffectsVolume() const;
  // Clamped to [0, 1]; scales every channel that is not music.
  void SetEffectsVolume(float volume);

  // The audio clock in seconds: frames mixed so far / 44100.
  double Clock() const;
  int64_t ClockFrames() const;

  // Mixes the next `frames` stereo frames into `out` (interleaved left, right; overwritten) and
  // advances the clock and every playing position. A null `out` advances just the same without
  // producing sound: the silent backend keeps exact positions that way at no cost.
  void Render(float* out, int64_t frames);

  // Channel clips and one-shots currently sounding.
  int SoundingVoices() const;

 private:
  // The stretch of a streamed clip a voice has at hand, read from its stream as it plays.
  class Window {
   public:
    Window(std::unique_ptr<AudioClip::Stream> stream, int channels);
    // The clip's samples from sample `index` on, of `total`, and how many of them follow there:
    // at least one, the window first moving there when it does not hold `index`. nullptr past
    // the end, or once the stream has failed (the rest plays silent).
    const int16_t* From(int64_t index, int64_t total, int64_t& available);

   private:
    std::unique_ptr<AudioClip::Stream> stream_;
    std::vector<int16_t> samples_;
    int64_t first_ = 0;  // the clip's sample at samples_[0]
    int64_t count_ = 0;  // samples held
    bool failed_ = false;
  };

  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<const AudioClip::Pcm> samples;  // nullptr: streamed, or silence
    std::unique_ptr<Window> window;                 // for a streamed clip
    int64_t position = 0;                           // frames into the clip
    float volumeScale = 1.0f;
    double fraction = 0.0;  // between `position` and the next frame, at rates other than 1
  };
  static Voice Start(std::shared_ptr<const AudioClip> clip, AudioClip::Playback playback,
                     float volumeScale);
  // The voice's samples from frame `frame` on and how many frames follow there (at least one);
  // nullptr when it plays silence there.
  static const int16_t* FramesAt(Voice& voice, int64_t frame, int64_t& frames);
  // One sample of the voice (0 where it plays silence).
  static float SampleAt(Voice& voice, int64_t index);
  // The rate over one mix: from `from` at its first frame to `to` at its end.
  struct Glide {
    double from = 1.0;
    double to = 1.0;
    bool Unity() const { return from == 1.0 && to == 1.0; }
  };
  struct Channel {
    float volume = 1.0f;
    bool music = false;
    bool loop = false;
    float pitch = 1.0f;       // asked for
    float mixedPitch = 1.0f;  // reached by the end of the last mix
    bool paused = false;
    std::optional<Voice> clip;
    int64_t scheduledEnd = -1;  // audio clock frame, or -1
    std::vector<Voice> oneShots;
  };

  Channel* Find(ChannelId id);
  const Channel* Find(ChannelId id) const;
  // Plays up to `frames` frames of a voice into `out` (may be null), stopping early after
  // `limit` frames. Returns false once the voice has finished.
  static bool RenderVoice(Voice& voice, float* out, int64_t frames, int64_t limit, float gain,
                          bool loop, Glide rate);
  // RenderVoice at a rate other than 1: reads between frames with linear interpolation.
  static bool RenderResampled(Voice& voice, float* out, int64_t frames, int64_t limit, float gain,
                              bool loop, Glide rate);

  mutable std::mutex mutex_;
  std::unordered_map<ChannelId, Channel> channels_;
  ChannelId nextId_ = 1;
  float listenerVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  int64_t clockFrames_ = 0;
};

}  // namespace engine
