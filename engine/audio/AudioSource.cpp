/*
 * Keeps a source's settings in its own fields and passes them to a mixer channel that exists only
 * from first use until OnDisable. Play, PlayOneShot, Pause and SetScheduledEndTime open the
 * channel through Channel; the setters, Stop and UnPause reach the mixer only when one is open
 * already. Nothing set earlier is lost, because opening a channel pushes the stored fields.
 * Without a channel, State reads as stopped at position 0.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"

namespace engine {

namespace {

// The strong pointer is what the mixer is given, so the clip outlives its scene reference for as
// long as that pointer is held.
std::shared_ptr<const AudioClip> Lock(const Ref<AudioClip>& clip) {
  return clip.IsAlive() ? clip.Weak().lock() : nullptr;
}

}  // namespace

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
  // Scene data sets the members before the source is live; the setters push them to the mixer
  // afterwards.
  Field(type, "clip", &AudioSource::clip_);
  Field(type, "volume", &AudioSource::volume_);
  Field(type, "pitch", &AudioSource::pitch_);
  Field(type, "loop", &AudioSource::loop_);
  Field(type, "music", &AudioSource::music_);
  Field(type, "playOnAwake", &AudioSource::playOnAwake_);
  type.Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause)
      .Op("SetVolume", &AudioSource::SetVolume)
      .Op("SetLoop", &AudioSource::SetLoop)
      .Op("SetPitch", &AudioSource::SetPitch);
}

// A non-null mixer_ means that channel_ is open, so the checks and the system lookup are skipped
// until OnDisable clears it.
AudioMixer* AudioSource::Channel(const char* operation) {
  if (mixer_ != nullptr) return mixer_;
  if (!IsActiveAndEnabled()) {
    Log::Warning(Describe() + ": " + operation +
                 " ignored, the source is disabled or its object is inactive");
    return nullptr;
  }
  AudioSystem* system = AudioSystem::Find();
  if (system == nullptr) {
    Log::Error(Describe() + ": " + operation +
               " ignored, no audio system is installed (AudioSystem::Install)");
    return nullptr;
  }
  mixer_ = &system->Mixer();
  channel_ = mixer_->OpenChannel();
  // A new channel starts with the mixer's own defaults, so values set or loaded while none was
  // open are brought over here.
  mixer_->SetVolume(channel_, volume_);
  mixer_->SetLoop(channel_, loop_);
  mixer_->SetMusic(channel_, music_);
  mixer_->SetPitch(channel_, pitch_);
  return mixer_;
}

ChannelState AudioSource::State() const {
  return mixer_ == nullptr ? ChannelState{} : mixer_->State(channel_);
}

void AudioSource::SetClip(Ref<AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  // One-shots sound on, and the new clip waits for Play.
  if (mixer_ != nullptr) mixer_->StopClip(channel_);
}

void AudioSource::SetVolume(float volume) {
  // NaN is tested first because clamp would let it through: it compares false with both bounds.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (mixer_ != nullptr) mixer_->SetVolume(channel_, volume_);
}

void AudioSource::SetMusic(bool music) {
  music_ = music;
  if (mixer_ != nullptr) mixer_->SetMusic(channel_, music_);
}

void AudioSource::SetPitch(float pitch) {
  // NaN keeps the last rate, unlike in SetVolume, where it means silence.
  if (std::isnan(pitch)) return;
  pitch_ = std::clamp(pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch);
  if (mixer_ != nullptr) mixer_->SetPitch(channel_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (mixer_ != nullptr) mixer_->SetLoop(channel_, loop_);
}

void AudioSource::Play() {
  AudioMixer* mixer = Channel("Play");
  if (mixer == nullptr) return;
  auto clip = Lock(clip_);
  if (!clip) {
    Log::Warning(Describe() + ": Play without a clip");
    // The previous clip can still be sounding although its reference has died, so it is stopped
    // even though nothing replaces it.
    mixer->StopClip(channel_);
    return;
  }
  mixer->Play(channel_, std::move(clip));
}

void AudioSource::Stop() {
  if (mixer_ != nullptr) mixer_->Stop(channel_);
}

void AudioSource::Pause() {
  if (AudioMixer* mixer = Channel("Pause")) mixer->Pause(channel_);
}

void AudioSource::UnPause() {
  if (mixer_ != nullptr) mixer_->UnPause(channel_);
}

void AudioSource::PlayOneShot(Ref<AudioClip> clip, float volumeScale) {
  AudioMixer* mixer = Channel("PlayOneShot");
  if (mixer == nullptr) return;
  auto locked = Lock(clip);
  if (!locked) {
    Log::Warning(Describe() + ": PlayOneShot without a clip");
    return;
  }
  mixer->PlayOneShot(channel_, std::move(locked), volumeScale);
}

void AudioSource::SetScheduledEndTime(double dspTime) {
  if (AudioMixer* mixer = Channel("SetScheduledEndTime")) {
    mixer->SetScheduledEndTime(channel_, dspTime);
  }
}

bool AudioSource::isPlaying() const {
  return State().playing;
}

bool AudioSource::isPaused() const {
  return State().paused;
}

float AudioSource::time() const {
  return static_cast<float>(State().time);
}

void AudioSource::Awake() {
  // Scene data may hold any number; the source only ever plays between silence and full.
  SetVolume(volume_);
  // SetPitch ignores NaN and would leave one from scene data in the field, so it becomes 1 first.
  SetPitch(std::isnan(pitch_) ? 1.0f : pitch_);
}

void AudioSource::OnEnable() {
  // Checking the clip here spares a source without one the warning that Play logs.
  if (playOnAwake_ && clip_.IsAlive()) Play();
}

void AudioSource::OnDisable() {
  if (mixer_ == nullptr) return;
  mixer_->CloseChannel(channel_);
  // Cleared so that the next operation opens a fresh channel; the old id would stay closed and the
  // mixer ignores those.
  mixer_ = nullptr;
  channel_ = 0;
}

}  // namespace engine
