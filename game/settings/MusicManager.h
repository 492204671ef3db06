#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/List.h"
#include "engine/ui/Slider.h"

namespace game {

// Plays a playlist track after track through the audio source on its own object, with next,
// previous and pause buttons and a slider that shows how far the track has played. The level
// finishes pause it through `instance`.
class MusicManager : public engine::Behaviour {
 public:
  // How far along the slider stands at the very end of a track.
  static constexpr float kSliderAtEnd = 0.76f;

  static engine::Ref<MusicManager> instance;

  engine::List<engine::Ref<engine::AudioClip>> musicList;
  engine::Ref<engine::Slider> songProgressSlider;

  static void Reflect(engine::TypeBuilder<MusicManager>& b);

  void Start() override;
  void Update() override;

  void PlayNextTrack();
  void PlayPreviousTrack();
  void PauseUnpauseTrack();
  // Pauses unless already paused; it never resumes.
  void PauseTrack();

  int currentTrack() const { return currentTrackIndex; }
  bool paused() const { return isPaused; }

 private:
  // Stops what plays and starts the track at `currentTrackIndex` from its beginning.
  void PlayCurrentTrack();
  // Stops the source when the rest of its track has played, on the audio clock.
  void ScheduleEnd();
  // An empty playlist is an authoring gap: it is reported once and the player stays silent.
  bool HasTracks() const { return !musicList.empty(); }

  int currentTrackIndex = 0;
  engine::Ref<engine::AudioSource> audioSource;
  bool isPaused = false;
};

}  // namespace game
