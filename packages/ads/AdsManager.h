#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "packages/ads/Slot.h"

namespace ads {

class AdsSystem;

// The game's ads component: the scene author puts one in each scene, and the game asks
// AdsManager::Find() before every call, skipping the call when there is none. Every call is
// written to the CallLog and shown as a house panel (no ad network is reachable). With ads
// switched off (--no-ads or the preference "NoAds" = 1) the component removes itself as it
// wakes, so the game runs with no ads component at all.
class AdsManager final : public engine::Behaviour {
 public:
  // The live ads component, or nullptr when there is none (or ads are switched off).
  static AdsManager* Find();

  void ShowBannerTop();
  void ShowBannerTopLeft();
  void ShowBannerTopRight();
  void ShowRectangleBannerBottomLeft();
  void ShowRectangleBannerTopRight();
  void HideAllBanners();
  void HideBannerTopLeft();
  void HideBannerBottomLeft();
  void HideBannerTopRight();
  void ShowInterstitial();

  void Awake() override;

  static void Reflect(engine::TypeBuilder<AdsManager>& builder);

 private:
  void ShowBanner(const char* call, Slot slot, BannerShape shape);
  void HideBanner(const char* call, Slot slot);

  AdsSystem* system_ = nullptr;
};

}  // namespace ads
