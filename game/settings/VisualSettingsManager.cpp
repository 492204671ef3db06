/*
 * Turns button presses and stored preferences into engine quality settings and keeps the
 * highlights in step with them. Start binds the buttons, then picks a first preset or loads the
 * stored one. Presses, presets and stored values share the setters of the single graphics choices,
 * and their triggerCustom flag tells these apart: true for a press, which moves the panel to
 * Custom and saves, false for a value from a preset or the store. SaveSettings reads
 * currentGraphicsPreset and the engine's present values, so both have to be up to date before it
 * is called.
 */
#include "game/settings/VisualSettingsManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/device/Device.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Fields.h"
#include "game/core/Keys.h"
#include "game/settings/ShowFPS.h"

namespace game {

namespace {

using Self = VisualSettingsManager;
using engine::QualitySettings;

// One group of buttons and the value each stands for.
template <class Value, size_t N>
using Group = std::array<std::pair<const engine::Ref<engine::Button>*, Value>, N>;

// Shows the highlight of the group's button for `current` and hides the others'.
template <class Value, size_t N>
void Highlight(const Group<Value, N>& group, Value current) {
  // A value that no button of the group stands for matches nothing, so every highlight of the
  // group is hidden. Each button's object needs a child 0.
  for (const auto& [button, value] : group) {
    (*button)->gameObject().GetChild(0).SetActive(value == current);
  }
}

// The display of the frame-rate counter: the parent of its text's object.
engine::GameObject& CounterDisplay(ShowFPS& counter) {
  // The text sits one level below its display, so this needs a counter with a text whose object
  // has a parent.
  return *counter.fpsText->gameObject().parent();
}

}  // namespace

// These references have to be filled before Start runs: InitializeButtons uses every button, and
// setting a view distance uses cam.
void VisualSettingsManager::Reflect(engine::TypeBuilder<VisualSettingsManager>& b) {
  engine::Field(b, "lowPresetButton", &Self::lowPresetButton);
  engine::Field(b, "midPresetButton", &Self::midPresetButton);
  engine::Field(b, "highPresetButton", &Self::highPresetButton);
  engine::Field(b, "customPresetButton", &Self::customPresetButton);
  engine::Field(b, "textureLowButton", &Self::textureLowButton);
  engine::Field(b, "textureMidButton", &Self::textureMidButton);
  engine::Field(b, "textureHighButton", &Self::textureHighButton);
  engine::Field(b, "viewDistanceNearButton", &Self::viewDistanceNearButton);
  engine::Field(b, "viewDistanceFarButton", &Self::viewDistanceFarButton);
  engine::Field(b, "shadowsOffButton", &Self::shadowsOffButton);
  engine::Field(b, "shadowsLowButton", &Self::shadowsLowButton);
  engine::Field(b, "shadowsMidButton", &Self::shadowsMidButton);
  engine::Field(b, "shadowsHighButton", &Self::shadowsHighButton);
  engine::Field(b, "aaOffButton", &Self::aaOffButton);
  engine::Field(b, "aa2xButton", &Self::aa2xButton);
  engine::Field(b, "aa4xButton", &Self::aa4xButton);
  engine::Field(b, "aa8xButton", &Self::aa8xButton);
  engine::Field(b, "trafficOffButton", &Self::trafficOffButton);
  engine::Field(b, "trafficLowButton", &Self::trafficLowButton);
  engine::Field(b, "trafficHighButton", &Self::trafficHighButton);
  engine::Field(b, "fpsCounterOffButton", &Self::fpsCounterOffButton);
  engine::Field(b, "fpsCounterOnButton", &Self::fpsCounterOnButton);
  engine::Field(b, "cam", &Self::cam);
}

void VisualSettingsManager::Start() {
  InitializeButtons();
  if (engine::Prefs::GetInt(keys::kFirstTime, 0) != 0) {
    LoadSettings();
  } else {
    // Marked before the preset is picked. While the mark is stored, later starts take the
    // LoadSettings branch and the memory test is not repeated.
    engine::Prefs::SetInt(keys::kFirstTime, 1);
    InitializeGraphicsPreset();
  }
  // Outside Custom the counter is as the scene made it; its buttons say which way that is.
  if (currentGraphicsPreset != GraphicsPreset::Custom) {
    // LoadSettings may just have switched the counter to its stored choice, so the state is read
    // from the counter itself. With no counter in the scene the Off button is highlighted. Nothing
    // is stored here.
    const ShowFPS* counter = ShowFPS::Instance.TryGet();
    UpdateFPSCounterButtonVisuals(
        counter != nullptr && counter->IsActiveAndEnabled() ? FPSCounter::On : FPSCounter::Off);
  }
  // Traffic has no engine setting to apply, so only its highlight is refreshed. The fallback 2 is
  // High and has to match the one in TrafficAmount, or the panel would show a different choice
  // from the one a level uses.
  UpdateTrafficQuantityButtonVisuals(
      static_cast<TrafficQuantity>(engine::Prefs::GetInt(TrafficQualityKey, 2)));
}

// Each listener holds a pointer to this component, so it must not be called once the component is
// gone. Called once, from Start: a second call would add every listener again. The listeners that
// pass true turn the preset into Custom; traffic has no such flag because it lies outside the
// presets.
void VisualSettingsManager::InitializeButtons() {
  auto bind = [](const engine::Ref<engine::Button>& button, std::function<void()> action) {
    button->onClick.AddListener(std::move(action));
  };
  bind(lowPresetButton, [this] { SetGraphicsPreset(GraphicsPreset::Low); });
  bind(midPresetButton, [this] { SetGraphicsPreset(GraphicsPreset::Mid); });
  bind(highPresetButton, [this] { SetGraphicsPreset(GraphicsPreset::High); });
  bind(customPresetButton, [this] { SetGraphicsPreset(GraphicsPreset::Custom); });
  bind(textureLowButton, [this] { SetTextureQuality(TextureQuality::Low, true); });
  bind(textureMidButton, [this] { SetTextureQuality(TextureQuality::Mid, true); });
  bind(textureHighButton, [this] { SetTextureQuality(TextureQuality::High, true); });
  bind(viewDistanceNearButton, [this] { SetViewDistance(ViewDistance::Near, true); });
  bind(viewDistanceFarButton, [this] { SetViewDistance(ViewDistance::Far, true); });
  bind(shadowsOffButton, [this] { SetShadowQuality(ShadowQuality::Off, true); });
  bind(shadowsLowButton, [this] { SetShadowQuality(ShadowQuality::Low, true); });
  bind(shadowsMidButton, [this] { SetShadowQuality(ShadowQuality::Mid, true); });
  bind(shadowsHighButton, [this] { SetShadowQuality(ShadowQuality::High, true); });
  bind(aaOffButton, [this] { SetAntiAliasing(AntiAliasing::Off, true); });
  bind(aa2xButton, [this] { SetAntiAliasing(AntiAliasing::_2x, true); });
  bind(aa4xButton, [this] { SetAntiAliasing(AntiAliasing::_4x, true); });
  bind(aa8xButton, [this] { SetAntiAliasing(AntiAliasing::_8x, true); });
  bind(trafficOffButton, [this] { SetTrafficQuantity(TrafficQuantity::Off); });
  bind(trafficLowButton, [this] { SetTrafficQuantity(TrafficQuantity::Low); });
  bind(trafficHighButton, [this] { SetTrafficQuantity(TrafficQuantity::High); });
  bind(fpsCounterOffButton, [this] { SetFPSCounter(FPSCounter::Off, true); });
  bind(fpsCounterOnButton, [this] { SetFPSCounter(FPSCounter::On, true); });
}

// The bounds are inclusive at the lower end: 3096 MB gives Low, 3097 and 6144 give Mid, and 6145
// gives High. The choice is stored through SetGraphicsPreset, just as a press would be.
void VisualSettingsManager::InitializeGraphicsPreset() {
  const int memory = engine::Device::Current().SystemMemoryMB();
  if (memory < kMidFromMB) {
    SetGraphicsPreset(GraphicsPreset::Low);
  } else if (memory < kHighFromMB) {
    SetGraphicsPreset(GraphicsPreset::Mid);
  } else {
    SetGraphicsPreset(GraphicsPreset::High);
  }
  UpdatePresetButtonVisuals();
}

// Sets the member and calls ApplyPreset directly instead of going through SetGraphicsPreset, which
// also saves: under Custom that would overwrite the stored single choices with the values of the
// base level before they are read below.
void VisualSettingsManager::LoadSettings() {
  currentGraphicsPreset = static_cast<GraphicsPreset>(
      engine::Prefs::GetInt(GraphicsPresetKey, keys::kGraphicsPresetDefault));
  ApplyPreset(currentGraphicsPreset);
  if (currentGraphicsPreset == GraphicsPreset::Custom) {
    // These calls pass false because a save reads every single value back from the engine. With
    // true, restoring the texture choice would store the current view distance, shadows and
    // samples over the player's own before the next lines could load them.
    SetTextureQuality(static_cast<TextureQuality>(
                          engine::Prefs::GetInt(TextureQualityKey, keys::kTextureQualityDefault)),
                      false);
    SetViewDistance(static_cast<ViewDistance>(
                        engine::Prefs::GetInt(ViewDistanceKey, keys::kViewDistanceDefault)),
                    false);
    SetShadowQuality(static_cast<ShadowQuality>(
                         engine::Prefs::GetInt(ShadowQualityKey, keys::kShadowQualityDefault)),
                     false);
    SetAntiAliasing(static_cast<AntiAliasing>(
                        engine::Prefs::GetInt(AntiAliasingKey, keys::kAntiAliasingDefault)),
                    false);
  }
  // The counter belongs to no preset, so the player's last choice of it (stored with the Custom
  // settings it made) holds under any preset; a counter switched off came back with the next
  // scene once a preset had been picked. Never chosen, it keeps the scene's state.
  constexpr int kNotChosen = -1;
  // The marker -1 cannot be mistaken for a stored choice, which is 0 or 1. Under High with nothing
  // stored the result is -1 and the counter is left alone; with 0 stored it is switched off
  // although the preset is High.
  const int counter = engine::Prefs::GetInt(
      FPSCounterKey,
      currentGraphicsPreset == GraphicsPreset::Custom ? keys::kFpsCounterDefault : kNotChosen);
  if (counter != kNotChosen) SetFPSCounter(static_cast<FPSCounter>(counter), false);
  UpdatePresetButtonVisuals();
}

// The order matters: the highlight and the save both read the member, and a save under Custom
// reads the engine, so the preset is applied before it. For Low, Mid and High only the preset's
// number is stored.
void VisualSettingsManager::SetGraphicsPreset(GraphicsPreset preset) {
  currentGraphicsPreset = preset;
  UpdatePresetButtonVisuals();
  ApplyPreset(preset);
  SaveSettings();
}

void VisualSettingsManager::ApplyPreset(GraphicsPreset preset) {
  struct Overrides {
    TextureQuality texture;
    ViewDistance view;
    ShadowQuality shadows;
    AntiAliasing aa;
  };
  // High keeps the middle shadows and four samples: the top choices cost more than they show.
  static constexpr std::array<Overrides, 3> kPresets{{
      {TextureQuality::Low, ViewDistance::Near, ShadowQuality::Off, AntiAliasing::Off},
      {TextureQuality::Mid, ViewDistance::Near, ShadowQuality::Low, AntiAliasing::_2x},
      {TextureQuality::High, ViewDistance::Far, ShadowQuality::Mid, AntiAliasing::_4x},
  }};
  // The enum's number serves both as the row of the table and as the engine's quality level, so
  // the rows have to stay in the order Low, Mid, High.
  const int index = static_cast<int>(preset);
  // Custom has no row. It sets only a base level, and the single values come from the caller:
  // LoadSettings applies the stored ones next, while a press of the Custom button lets
  // SaveSettings store what the engine and the camera hold at that moment.
  if (preset == GraphicsPreset::Custom) {
    QualitySettings::SetQualityLevel(1);
    return;
  }
  // A stored number that is no preset, such as 7, changes no setting; without this test it would
  // index past the table.
  if (index < 0 || index >= static_cast<int>(kPresets.size())) return;
  // The level comes first so that the single values set after it have the last word.
  QualitySettings::SetQualityLevel(index);
  const Overrides& set = kPresets[static_cast<size_t>(index)];
  SetTextureQuality(set.texture, false);
  SetViewDistance(set.view, false);
  SetShadowQuality(set.shadows, false);
  SetAntiAliasing(set.aa, false);
}

// Under Custom every single choice is written, not just the one that changed. Shadows switched off
// while on High stores preset 3, texture 2, view distance 1, shadows 0 and anti-aliasing 2, so the
// rest of High survives as the player's own settings.
void VisualSettingsManager::SaveSettings() {
  engine::Prefs::SetInt(GraphicsPresetKey, static_cast<int>(currentGraphicsPreset));
  if (currentGraphicsPreset != GraphicsPreset::Custom) return;
  // What the engine holds now, not what the buttons show.
  const int limit = QualitySettings::masterTextureLimit();
  // The inverse of SetTextureQuality: the limit falls as the quality rises, so limit 2 is stored
  // as 0 (Low) and limit 0 as 2 (High).
  engine::Prefs::SetInt(TextureQualityKey, limit == 2 ? 0 : limit == 1 ? 1 : 2);
  // The exact comparison of floats works because SetViewDistance writes this same constant. A far
  // plane at another distance is stored as Far.
  engine::Prefs::SetInt(ViewDistanceKey, cam->farClipPlane() == kNearDistance ? 0 : 1);
  int shadows = 0;
  // Off is recognised by the shadow mode alone, since SetShadowQuality leaves the resolution
  // untouched when it disables shadows.
  if (QualitySettings::shadows() != engine::ShadowQuality::Disable) {
    const engine::ShadowResolution resolution = QualitySettings::shadowResolution();
    shadows = resolution == engine::ShadowResolution::Low      ? 1
              : resolution == engine::ShadowResolution::Medium ? 2
                                                               : 3;
  }
  engine::Prefs::SetInt(ShadowQualityKey, shadows);
  const int samples = QualitySettings::antiAliasing();
  engine::Prefs::SetInt(AntiAliasingKey, samples == 0   ? 0
                                         : samples == 2 ? 1
                                         : samples == 4 ? 2
                                                        : 3);
  ShowFPS* counter = ShowFPS::Instance.TryGet();
  // The enabled flag is enough here because SetFPSCounter switches it together with the display. A
  // missing counter is stored as 0.
  engine::Prefs::SetInt(FPSCounterKey, counter != nullptr && counter->enabled() ? 1 : 0);
}

// Has to run after the engine has been changed, as the save reads the new value from there. Under
// Custom already, only the save remains to be done.
void VisualSettingsManager::OnIndividualSettingChange() {
  if (currentGraphicsPreset != GraphicsPreset::Custom) {
    currentGraphicsPreset = GraphicsPreset::Custom;
    UpdatePresetButtonVisuals();
  }
  SaveSettings();
}

void VisualSettingsManager::SetTextureQuality(TextureQuality quality, bool triggerCustom) {
  QualitySettings::SetMasterTextureLimit(quality == TextureQuality::Low   ? 2
                                         : quality == TextureQuality::Mid ? 1
                                                                          : 0);
  UpdateTextureQualityButtonVisuals(quality);
  if (triggerCustom) OnIndividualSettingChange();
}

void VisualSettingsManager::SetViewDistance(ViewDistance distance, bool triggerCustom) {
  if (distance == ViewDistance::Near) cam->SetFarClipPlane(kNearDistance);
  if (distance == ViewDistance::Far) cam->SetFarClipPlane(kFarDistance);
  UpdateViewDistanceButtonVisuals(distance);
  if (triggerCustom) OnIndividualSettingChange();
}

// Off changes the mode only. A value outside the enum changes no engine setting and leaves the
// group without a highlight.
void VisualSettingsManager::SetShadowQuality(ShadowQuality quality, bool triggerCustom) {
  switch (quality) {
    case ShadowQuality::Off:
      QualitySettings::SetShadows(engine::ShadowQuality::Disable);
      break;
    case ShadowQuality::Low:
      QualitySettings::SetShadows(engine::ShadowQuality::HardOnly);
      QualitySettings::SetShadowResolution(engine::ShadowResolution::Low);
      break;
    case ShadowQuality::Mid:
      QualitySettings::SetShadows(engine::ShadowQuality::All);
      QualitySettings::SetShadowResolution(engine::ShadowResolution::Medium);
      break;
    case ShadowQuality::High:
      QualitySettings::SetShadows(engine::ShadowQuality::All);
      QualitySettings::SetShadowResolution(engine::ShadowResolution::High);
      break;
  }
  UpdateShadowQualityButtonVisuals(quality);
  if (triggerCustom) OnIndividualSettingChange();
}

// Off, and a value outside the enum, keep the 0 samples set here.
void VisualSettingsManager::SetAntiAliasing(AntiAliasing aa, bool triggerCustom) {
  int samples = 0;
  if (aa == AntiAliasing::_2x) samples = 2;
  if (aa == AntiAliasing::_4x) samples = 4;
  if (aa == AntiAliasing::_8x) samples = 8;
  QualitySettings::SetAntiAliasing(samples);
  UpdateAntiAliasingButtonVisuals(aa);
  if (triggerCustom) OnIndividualSettingChange();
}

// Display and component are switched as a pair: the display appears before the counter is enabled,
// and the counter is disabled before its display goes.
void VisualSettingsManager::SetFPSCounter(FPSCounter counter, bool triggerCustom) {
  ShowFPS& shown = *ShowFPS::Instance;
  if (counter == FPSCounter::On) {
    CounterDisplay(shown).SetActive(true);
    shown.SetEnabled(true);
  } else if (counter == FPSCounter::Off) {
    shown.SetEnabled(false);
    CounterDisplay(shown).SetActive(false);
  }
  UpdateFPSCounterButtonVisuals(counter);
  if (triggerCustom) OnIndividualSettingChange();
}

// Stored at once under any preset, and the preset stays as it is. The number of cars follows when
// TrafficAmount is next asked.
void VisualSettingsManager::SetTrafficQuantity(TrafficQuantity quantity) {
  engine::Prefs::SetInt(TrafficQualityKey, static_cast<int>(quantity));
  UpdateTrafficQuantityButtonVisuals(quantity);
}

int VisualSettingsManager::TrafficAmount(int full) {
  switch (static_cast<TrafficQuantity>(engine::Prefs::GetInt(TrafficQualityKey, 2))) {
    case TrafficQuantity::Off:
      return 0;
    case TrafficQuantity::Low:
      // Adding 2 before the whole-number division rounds the third up: 10 cars give 12 / 3 = 4,
      // and 3 cars give 5 / 3 = 1.
      return std::max(1, (full + 2) / 3);
    case TrafficQuantity::High:
      break;
  }
  // High ends here, and so does a stored number outside the enum.
  return full;
}

// Takes the preset from the member, so callers assign it first.
void VisualSettingsManager::UpdatePresetButtonVisuals() {
  const Group<GraphicsPreset, 4> group{{{&lowPresetButton, GraphicsPreset::Low},
                                        {&midPresetButton, GraphicsPreset::Mid},
                                        {&highPresetButton, GraphicsPreset::High},
                                        {&customPresetButton, GraphicsPreset::Custom}}};
  Highlight(group, currentGraphicsPreset);
}

// The count in the group's type has to equal the number of pairs: a larger one would leave null
// button pointers for Highlight to follow.
void VisualSettingsManager::UpdateTextureQualityButtonVisuals(TextureQuality quality) {
  const Group<TextureQuality, 3> group{{{&textureLowButton, TextureQuality::Low},
                                        {&textureMidButton, TextureQuality::Mid},
                                        {&textureHighButton, TextureQuality::High}}};
  Highlight(group, quality);
}

void VisualSettingsManager::UpdateViewDistanceButtonVisuals(ViewDistance distance) {
  const Group<ViewDistance, 2> group{
      {{&viewDistanceNearButton, ViewDistance::Near}, {&viewDistanceFarButton, ViewDistance::Far}}};
  Highlight(group, distance);
}

void VisualSettingsManager::UpdateShadowQualityButtonVisuals(ShadowQuality quality) {
  const Group<ShadowQuality, 4> group{{{&shadowsOffButton, ShadowQuality::Off},
                                       {&shadowsLowButton, ShadowQuality::Low},
                                       {&shadowsMidButton, ShadowQuality::Mid},
                                       {&shadowsHighButton, ShadowQuality::High}}};
  Highlight(group, quality);
}

void VisualSettingsManager::UpdateAntiAliasingButtonVisuals(AntiAliasing aa) {
  const Group<AntiAliasing, 4> group{{{&aaOffButton, AntiAliasing::Off},
                                      {&aa2xButton, AntiAliasing::_2x},
                                      {&aa4xButton, AntiAliasing::_4x},
                                      {&aa8xButton, AntiAliasing::_8x}}};
  Highlight(group, aa);
}

void VisualSettingsManager::UpdateTrafficQuantityButtonVisuals(TrafficQuantity quantity) {
  const Group<TrafficQuantity, 3> group{{{&trafficOffButton, TrafficQuantity::Off},
                                         {&trafficLowButton, TrafficQuantity::Low},
                                         {&trafficHighButton, TrafficQuantity::High}}};
  Highlight(group, quantity);
}

// Start calls this directly to show the counter's state without switching it.
void VisualSettingsManager::UpdateFPSCounterButtonVisuals(FPSCounter counter) {
  const Group<FPSCounter, 2> group{
      {{&fpsCounterOffButton, FPSCounter::Off}, {&fpsCounterOnButton, FPSCounter::On}}};
  Highlight(group, counter);
}

}  // namespace game
