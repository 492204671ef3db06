#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/List.h"
#include "engine/ui/Slider.h"
#include "game/core/Selections.h"

namespace game {

// The control and audio settings: the driving scheme, the button and tilt sensitivities, the
// effects and music volumes, vibration and a link. Each choice is stored first and applied
// second; the markers show the stored choice when the panel first opens and follow each press.
class SettingsManager : public engine::Behaviour, public SettingsSelections {
 public:
  // The music source in this scene; the menu has none, and the music slider still stores the
  // volume every level plays at.
  engine::Ref<engine::AudioSource> Music;
  // Optional: every effect already follows the stored volume through the listener's effects
  // volume, so a source here is only for a scene that wants one sound set directly as well.
  engine::Ref<engine::AudioSource> Sound;
  engine::Ref<engine::Slider> ButtonSens;
  engine::Ref<engine::Slider> TiltSens;
  engine::Ref<engine::Slider> SoundSlider;
  engine::Ref<engine::Slider> MusicSlider;
  // Markers of the schemes: 0 steering wheel, 1 arrows, 2 tilt.
  engine::List<engine::Ref<engine::GameObject>> Control;
  // Markers of vibration: 0 on, 1 off.
  engine::List<engine::Ref<engine::GameObject>> _Vibration;

  static void Reflect(engine::TypeBuilder<SettingsManager>& b);

  // The settings start-up: first-run defaults, the vibration switch, the markers, the volumes
  // and the sliders, all from the store.
  void Awake() override;

  void Steering();
  void Arrows();
  void Tilt();
  void ButtonSensitivity();
  void TiltSensitivity();
  void SoundVolume();
  void MusicVolume();
  void VibrationON();
  void VibrationOFF();
  void SettingBack();
  void OpenUrl(const std::string& url);

  // Hands the stored scheme and sensitivities to the driving controls: a level calls it as its
  // controls start, so a choice made in an earlier run steers the car as the markers say.
  static void ApplyStoredControls();
  // The stored effects volume, for every sound that is not music. Called at game start.
  static void ApplyStoredSound();
  // Stores `scheme` (0 wheel, 1 arrows, 2 tilt) and switches the driving controls to it.
  static void ChooseScheme(int scheme);

 private:
  void ShowScheme(int scheme);
  void ShowVibration(int stored);
};

}  // namespace game
