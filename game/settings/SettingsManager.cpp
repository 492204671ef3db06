/*
 * Moves each setting between its stored entry, the widget that shows it and the system that acts
 * on it. Awake goes from the store to the widgets; the bound operations go from a widget or button
 * to the store and the system. ApplyStoredControls and ApplyStoredSound are static and touch no
 * widget, so they can work without a settings page.
 */
#include "game/settings/SettingsManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Prefs.h"
#include "engine/device/Device.h"
#include "engine/scene/Fields.h"
#include "game/core/Ads.h"
#include "game/core/FirstRun.h"
#include "game/core/Keys.h"
#include "packages/vehicle/ControlSettings.h"

namespace game {

namespace {

// Shows the marker at `chosen` and hides the others; an index without a marker hides them all.
void ShowOnly(const engine::List<engine::Ref<engine::GameObject>>& markers, int chosen) {
  for (int i = 0; i < markers.Count(); ++i) markers[i]->SetActive(i == chosen);
}

// A source that is not there is skipped, so the volume is still stored and shown without it.
void SetVolume(const engine::Ref<engine::AudioSource>& source, float volume) {
  if (engine::AudioSource* audio = source.TryGet()) audio->SetVolume(volume);
}

}  // namespace

void SettingsManager::Reflect(engine::TypeBuilder<SettingsManager>& b) {
  engine::Field(b, "Music", &SettingsManager::Music);
  engine::Field(b, "Sound", &SettingsManager::Sound);
  engine::Field(b, "ButtonSens", &SettingsManager::ButtonSens);
  engine::Field(b, "TiltSens", &SettingsManager::TiltSens);
  engine::Field(b, "SoundSlider", &SettingsManager::SoundSlider);
  engine::Field(b, "MusicSlider", &SettingsManager::MusicSlider);
  engine::Field(b, "Control", &SettingsManager::Control);
  engine::Field(b, "_Vibration", &SettingsManager::_Vibration);
  b.Op("Steering", &SettingsManager::Steering)
      .Op("Arrows", &SettingsManager::Arrows)
      .Op("Tilt", &SettingsManager::Tilt)
      .Op("ButtonSensitivity", &SettingsManager::ButtonSensitivity)
      .Op("TiltSensitivity", &SettingsManager::TiltSensitivity)
      .Op("SoundVolume", &SettingsManager::SoundVolume)
      .Op("MusicVolume", &SettingsManager::MusicVolume)
      .Op("VibrationON", &SettingsManager::VibrationON)
      .Op("VibrationOFF", &SettingsManager::VibrationOFF)
      .Op("SettingBack", &SettingsManager::SettingBack)
      .Op("OpenUrl", &SettingsManager::OpenUrl);
}

void SettingsManager::Awake() {
  // Has to come first: the reads below name no fallback, and two of them serve as list indices.
  FirstRun::WriteDefaults();
  const int vibration = engine::Prefs::GetInt(keys::kVibration);
  // Stored 0 means vibration on and 1 means off. The same number picks the marker in _Vibration.
  Vibration = vibration == 0;
  // Only switches the chosen marker on; unlike ShowOnly it hides none, so the others have to start
  // hidden in the scene.
  Control[engine::Prefs::GetInt(keys::kControl)]->SetActive(true);
  _Vibration[vibration]->SetActive(true);
  SetVolume(Sound, engine::Prefs::GetFloat(keys::kSound));
  SetVolume(Music, engine::Prefs::GetFloat(keys::kMusic));
  // Setting a slider runs its bound operation, which stores the same value again and hands the
  // sensitivities to the driving controls.
  SoundSlider->SetValue(engine::Prefs::GetFloat(keys::kSound));
  MusicSlider->SetValue(engine::Prefs::GetFloat(keys::kMusic));
  TiltSens->SetValue(engine::Prefs::GetFloat(keys::kTiltSensitivity));
  ButtonSens->SetValue(engine::Prefs::GetFloat(keys::kButtonSensitivity));
}

// Stores the choice and switches the driving mode together, so the two can't drift apart. It is
// static and leaves the markers alone, which lets PausePanel call it and draw its own.
void SettingsManager::ChooseScheme(int scheme) {
  engine::Prefs::SetInt(keys::kControl, scheme);
  vehicle::ControlSettings::SetMode(vehicle::ControlSettings::ModeFromIndex(scheme));
}

void SettingsManager::ShowScheme(int scheme) {
  ChooseScheme(scheme);
  ShowOnly(Control, scheme);
}

void SettingsManager::Steering() {
  ShowScheme(0);
}

void SettingsManager::Arrows() {
  ShowScheme(1);
}

void SettingsManager::Tilt() {
  ShowScheme(2);
}

void SettingsManager::ButtonSensitivity() {
  // The value is read from the slider instead of being passed in, so a drag and the SetValue in
  // Awake can run the same operation.
  const float value = ButtonSens->value();
  engine::Prefs::SetFloat(keys::kButtonSensitivity, value);
  vehicle::ControlSettings::SetButtonSensitivity(value);
}

void SettingsManager::TiltSensitivity() {
  const float value = TiltSens->value();
  engine::Prefs::SetFloat(keys::kTiltSensitivity, value);
  vehicle::ControlSettings::SetTiltSensitivity(value);
}

void SettingsManager::SoundVolume() {
  const float value = SoundSlider->value();
  engine::Prefs::SetFloat(keys::kSound, value);
  SetVolume(Sound, value);
  // The effects level goes to the listener as well as to the Sound source, so it reaches beyond
  // that one source. MusicVolume has no such step and sets just the Music source.
  engine::AudioListener::SetEffectsVolume(value);
}

void SettingsManager::MusicVolume() {
  const float value = MusicSlider->value();
  engine::Prefs::SetFloat(keys::kMusic, value);
  SetVolume(Music, value);
}

// Takes the stored number, not a flag: VibrationOFF passes 1, which makes Vibration false and
// leaves only marker 1 showing.
void SettingsManager::ShowVibration(int stored) {
  engine::Prefs::SetInt(keys::kVibration, stored);
  Vibration = stored == 0;
  ShowOnly(_Vibration, stored);
}

void SettingsManager::VibrationON() {
  ShowVibration(0);
}

void SettingsManager::VibrationOFF() {
  ShowVibration(1);
}

void SettingsManager::SettingBack() {
  // Counterpart of PausePanel::Setting: the top-right banner shown there goes away, and the
  // bottom-left corner gets a rectangle banner.
  WithAds([](ads::AdsManager& ads) {
    ads.ShowRectangleBannerBottomLeft();
    ads.HideBannerTopRight();
  });
}

void SettingsManager::OpenUrl(const std::string& url) {
  engine::Device::Current().OpenUrl(url);
}

// Reads without writing, so the entries must already hold their values, as they do once
// FirstRun::WriteDefaults has run.
void SettingsManager::ApplyStoredControls() {
  vehicle::ControlSettings::SetMode(
      vehicle::ControlSettings::ModeFromIndex(engine::Prefs::GetInt(keys::kControl)));
  vehicle::ControlSettings::SetButtonSensitivity(engine::Prefs::GetFloat(keys::kButtonSensitivity));
  vehicle::ControlSettings::SetTiltSensitivity(engine::Prefs::GetFloat(keys::kTiltSensitivity));
}

// Covers the effects level alone; the stored music level is applied to the Music source in Awake.
void SettingsManager::ApplyStoredSound() {
  engine::AudioListener::SetEffectsVolume(engine::Prefs::GetFloat(keys::kSound));
}

}  // namespace game
