/*
 * Keeps pairs of scene objects in step with two stored numbers, the scheme and the audio choice.
 * OnEnable reads both, redraws and sets the listener's volume, while a press also stores the new
 * choice. The audio number is 0 for sound on; another value means silence.
 */
#include "game/settings/PausePanel.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Fields.h"
#include "game/core/Ads.h"
#include "game/core/Keys.h"
#include "game/settings/SettingsManager.h"

namespace game {

namespace {
constexpr int kSchemes = 3;
}

void PausePanel::Reflect(engine::TypeBuilder<PausePanel>& b) {
  engine::Field(b, "Controls", &PausePanel::Controls);
  engine::Field(b, "Sound", &PausePanel::Sound);
  b.Op("Steering", &PausePanel::Steering)
      .Op("Arrows", &PausePanel::Arrows)
      .Op("Tilt", &PausePanel::Tilt)
      .Op("SoundOn", &PausePanel::SoundOn)
      .Op("SoundOff", &PausePanel::SoundOff)
      .Op("Setting", &PausePanel::Setting);
}

void PausePanel::OnEnable() {
  int scheme = engine::Prefs::GetInt(keys::kControl, 0);
  // Anything but the wheel or the arrows steers by tilting.
  if (scheme != 0 && scheme != 1) scheme = 2;
  // Only marks the choice: going through ShowScheme would write the store and set the driving mode
  // each time the panel opens.
  MarkScheme(scheme);
  const int audio = engine::Prefs::GetInt(keys::kAudio, 0);
  ShowSound(audio);
  engine::AudioListener::SetVolume(audio == 0 ? 1.0f : 0.0f);
}

void PausePanel::ShowScheme(int scheme) {
  // Storing and switching the driving mode are left to SettingsManager, so both panels choose a
  // scheme the same way.
  SettingsManager::ChooseScheme(scheme);
  MarkScheme(scheme);
}

void PausePanel::MarkScheme(int scheme) {
  // For scheme 1 this shows objects 1, 3 and 5 and hides 0, 2 and 4.
  for (int i = 0; i < kSchemes; ++i) {
    Controls[i]->SetActive(i == scheme);
    Controls[kSchemes + i]->SetActive(i != scheme);
  }
}

void PausePanel::ShowSound(int audio) {
  const bool on = audio == 0;
  Sound[0]->SetActive(on);
  Sound[1]->SetActive(on);
  Sound[2]->SetActive(!on);
  Sound[3]->SetActive(!on);
}

void PausePanel::Steering() {
  ShowScheme(0);
}

void PausePanel::Arrows() {
  ShowScheme(1);
}

void PausePanel::Tilt() {
  ShowScheme(2);
}

void PausePanel::SoundOn() {
  engine::AudioListener::SetVolume(1.0f);
  engine::Prefs::SetInt(keys::kAudio, 0);
  ShowSound(0);
}

void PausePanel::SoundOff() {
  engine::AudioListener::SetVolume(0.0f);
  engine::Prefs::SetInt(keys::kAudio, 1);
  ShowSound(1);
}

void PausePanel::Setting() {
  WithAds([](ads::AdsManager& ads) {
    ads.HideBannerBottomLeft();
    ads.ShowBannerTopRight();
  });
}

}  // namespace game
