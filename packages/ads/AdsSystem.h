#pragma once

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "packages/ads/AdsState.h"
#include "packages/ads/HouseAdsView.h"
#include "packages/ads/Slot.h"

namespace ads {

// Keeps the adverts on screen for the whole run: banners and the tip card stay up across scene
// changes, as an advert is not part of any scene, and the card counts down in real time.
class AdsSystem final : public engine::EngineSystem {
 public:
  explicit AdsSystem(engine::Engine& engine)
      : engine_(engine), view_([this] { CloseInterstitial(); }) {}

  // Adds the ads system to `engine`, or returns the one already there.
  static AdsSystem& Install(engine::Engine& engine);
  // The running engine's ads system, or nullptr.
  static AdsSystem* Find();

  const AdsState& state() const { return state_; }

  void Show(Slot slot, BannerShape shape);
  void Hide(Slot slot);
  void HideAll();
  void OpenInterstitial();
  // The player closed the tip card.
  void CloseInterstitial();

  void SceneLoaded(engine::Scene& scene) override;
  void InputPhase(engine::Scene& scene) override;

 private:
  void Refresh();

  engine::Engine& engine_;
  AdsState state_;
  HouseAdsView view_;
};

}  // namespace ads
