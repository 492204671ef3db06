#include "game/settings/MusicManager.h"

#include "engine/audio/AudioSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registered.h"
#include "engine/scene/Fields.h"

namespace game {

engine::Ref<MusicManager> MusicManager::instance;

void MusicManager::Reflect(engine::TypeBuilder<MusicManager>& b) {
  engine::Field(b, "musicList", &MusicManager::musicList);
  engine::Field(b, "songProgressSlider", &MusicManager::songProgressSlider);
  b.Op("PlayNextTrack", &MusicManager::PlayNextTrack)
      .Op("PlayPreviousTrack", &MusicManager::PlayPreviousTrack)
      .Op("PauseUnpauseTrack", &MusicManager::PauseUnpauseTrack)
      .Op("PauseTrack", &MusicManager::PauseTrack);
}

void MusicManager::Start() {
  engine::RegisterInstance(instance, *this);
  audioSource = engine::Ref<engine::AudioSource>(gameObject().GetComponent<engine::AudioSource>());
  currentTrackIndex = 0;
  isPaused = false;
  if (!HasTracks()) {
    engine::Log::Error(Describe() + " has no tracks in musicList; it stays silent");
    return;
  }
  engine::AudioSource& source = *audioSource;
  // The music volume is the level's own ("Music"); the effects volume leaves it alone.
  source.SetMusic(true);
  source.SetClip(musicList[0]);
  source.Play();
  source.SetLoop(false);
  // The first track opens as two plays of the same clip on top of each other; it is what makes
  // the opening of a level sound fuller than the tracks that follow.
  source.PlayOneShot(musicList[0]);
  source.SetClip(musicList[currentTrackIndex]);
  source.SetLoop(false);
  ScheduleEnd();
}

void MusicManager::ScheduleEnd() {
  engine::AudioSource& source = *audioSource;
  source.SetScheduledEndTime(engine::AudioSettings::dspTime() + source.clip()->length() -
                             source.time());
}

void MusicManager::Update() {
  if (!HasTracks()) return;
  engine::AudioSource& source = *audioSource;
  // A source that stopped without being paused has either reached the end of its track or
  // been stopped by someone else: either way the playlist moves on.
  if (!source.isPlaying() && !isPaused) {
    PlayNextTrack();
    return;
  }
  if (source.isPlaying()) {
    songProgressSlider->SetValue(source.time() / source.clip()->length() * kSliderAtEnd);
  }
}

void MusicManager::PlayNextTrack() {
  if (!HasTracks()) return;
  ++currentTrackIndex;
  if (currentTrackIndex >= musicList.Count()) currentTrackIndex = 0;
  PlayCurrentTrack();
}

void MusicManager::PlayPreviousTrack() {
  if (!HasTracks()) return;
  --currentTrackIndex;
  if (currentTrackIndex < 0) currentTrackIndex = musicList.Count() - 1;
  PlayCurrentTrack();
}

void MusicManager::PlayCurrentTrack() {
  engine::AudioSource& source = *audioSource;
  source.Stop();
  source.SetClip(musicList[currentTrackIndex]);
  source.Play();
  isPaused = false;
  songProgressSlider->SetValue(0.0f);
}

void MusicManager::PauseUnpauseTrack() {
  if (isPaused) {
    audioSource->UnPause();
    isPaused = false;
    // The audio clock ran on during the pause: the stop set at the start would now cut the
    // track short, or end it at once and skip to the next.
    if (audioSource->isPlaying()) ScheduleEnd();
  } else {
    audioSource->Pause();
    isPaused = true;
  }
}

void MusicManager::PauseTrack() {
  if (isPaused) return;
  audioSource->Pause();
  isPaused = true;
}

}  // namespace game
