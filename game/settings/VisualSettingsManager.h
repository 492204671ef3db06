#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

namespace game {

// The graphics panel: four presets and single choices for textures, view distance, shadows,
// anti-aliasing, town traffic and the frame-rate counter. A choice becomes engine quality
// settings (or the camera's view distance, or the counter) at once, shows as the highlight
// (child 0) of its button and is stored; every start applies the stored choices again. The very
// first start picks a preset from the device's memory. A single graphics choice turns the preset
// into Custom, and only under Custom are the single choices stored. Traffic stands apart from
// the presets: it is always stored, and a level's traffic reads it as it starts.
class VisualSettingsManager : public engine::Behaviour {
 public:
  enum class GraphicsPreset { Low = 0, Mid = 1, High = 2, Custom = 3 };
  enum class TextureQuality { Low = 0, Mid = 1, High = 2 };
  enum class ViewDistance { Near = 0, Far = 1 };
  enum class ShadowQuality { Off = 0, Low = 1, Mid = 2, High = 3 };
  enum class AntiAliasing { Off = 0, _2x = 1, _4x = 2, _8x = 3 };
  enum class TrafficQuantity { Off = 0, Low = 1, High = 2 };
  enum class FPSCounter { Off = 0, On = 1 };

  static constexpr const char* GraphicsPresetKey = "GraphicsPreset";
  static constexpr const char* TextureQualityKey = "TextureQuality";
  static constexpr const char* ViewDistanceKey = "ViewDistance";
  static constexpr const char* ShadowQualityKey = "ShadowQuality";
  static constexpr const char* AntiAliasingKey = "AntiAliasing";
  static constexpr const char* TrafficQualityKey = "TrafficQuantity";
  static constexpr const char* FPSCounterKey = "FPSCounter";

  static constexpr float kNearDistance = 150.0f;
  static constexpr float kFarDistance = 250.0f;
  // Below this many megabytes the first run plays on Low, from it to kHighFromMB on Mid.
  static constexpr int kMidFromMB = 3097;
  static constexpr int kHighFromMB = 6145;

  engine::Ref<engine::Button> lowPresetButton, midPresetButton, highPresetButton,
      customPresetButton;
  engine::Ref<engine::Button> textureLowButton, textureMidButton, textureHighButton;
  engine::Ref<engine::Button> viewDistanceNearButton, viewDistanceFarButton;
  engine::Ref<engine::Button> shadowsOffButton, shadowsLowButton, shadowsMidButton,
      shadowsHighButton;
  engine::Ref<engine::Button> aaOffButton, aa2xButton, aa4xButton, aa8xButton;
  engine::Ref<engine::Button> trafficOffButton, trafficLowButton, trafficHighButton;
  engine::Ref<engine::Button> fpsCounterOffButton, fpsCounterOnButton;
  engine::Ref<engine::Camera> cam;

  static void Reflect(engine::TypeBuilder<VisualSettingsManager>& b);

  void Start() override;

  GraphicsPreset currentPreset() const { return currentGraphicsPreset; }

  // How many of a level's `full` number of town cars drive under the stored traffic choice:
  // none, a third (at least one), or all.
  static int TrafficAmount(int full);

 private:
  void InitializeButtons();
  void InitializeGraphicsPreset();
  void LoadSettings();
  void SetGraphicsPreset(GraphicsPreset preset);
  void ApplyPreset(GraphicsPreset preset);
  void SaveSettings();
  void OnIndividualSettingChange();
  void SetTextureQuality(TextureQuality quality, bool triggerCustom);
  void SetViewDistance(ViewDistance distance, bool triggerCustom);
  void SetShadowQuality(ShadowQuality quality, bool triggerCustom);
  void SetAntiAliasing(AntiAliasing aa, bool triggerCustom);
  void SetFPSCounter(FPSCounter counter, bool triggerCustom);
  void SetTrafficQuantity(TrafficQuantity quantity);

  void UpdatePresetButtonVisuals();
  void UpdateTextureQualityButtonVisuals(TextureQuality quality);
  void UpdateViewDistanceButtonVisuals(ViewDistance distance);
  void UpdateShadowQualityButtonVisuals(ShadowQuality quality);
  void UpdateAntiAliasingButtonVisuals(AntiAliasing aa);
  void UpdateTrafficQuantityButtonVisuals(TrafficQuantity quantity);
  void UpdateFPSCounterButtonVisuals(FPSCounter counter);

  GraphicsPreset currentGraphicsPreset = GraphicsPreset::Custom;
};

}  // namespace game
