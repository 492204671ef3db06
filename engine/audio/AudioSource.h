#pragma once

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

// A sound on a scene object: one clip of its own (volume, loop, pause, a stop scheduled on the
// audio clock) and any number of one-shot plays over it. It sounds only while it is enabled and
// its object is active; disabling it stops everything it plays. "Playing" and the position refer
// to its own clip; one-shots never count.
class AudioSource : public Behaviour {
 public:
  static void Reflect(TypeBuilder<AudioSource>& type);

  const Ref<AudioClip>& clip() const { return clip_; }
  // A different clip stops the one playing; setting the same clip again changes nothing.
  void SetClip(Ref<AudioClip> clip);
  float volume() const { return volume_; }
  // Clamped to [0, 1]; applies at once, to one-shots too.
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  // Playback rate (1 as recorded, 2 an octave up and twice as fast), clamped to the mixer's
  // range; changes glide over a few milliseconds.
  void SetPitch(float pitch);
  // Music follows its own volume; other sources also follow the listener's effects volume.
  bool music() const { return music_; }
  void SetMusic(bool music);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // From the beginning, unpaused, with no scheduled stop.
  void Play();
  // Its own clip and every one-shot.
  void Stop();
  // Everything it plays holds its position until UnPause.
  void Pause();
  void UnPause();
  // The clip once more over whatever plays, at volume × volumeScale.
  void PlayOneShot(Ref<AudioClip> clip, float volumeScale = 1.0f);
  // Stops its own clip when the audio clock (AudioSettings::dspTime) reaches `dspTime`.
  void SetScheduledEndTime(double dspTime);

  bool isPlaying() const;
  bool isPaused() const;
  // Position of its own clip in seconds (0 when stopped).
  float time() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The mixer channel, opened on first use while the source is live; nullptr (with the reason
  // logged) when it cannot sound.
  AudioMixer* Channel(const char* operation);
  ChannelState State() const;

  Ref<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool music_ = false;
  bool playOnAwake_ = true;
  AudioMixer* mixer_ = nullptr;
  AudioMixer::ChannelId channel_ = 0;
};

}  // namespace engine
