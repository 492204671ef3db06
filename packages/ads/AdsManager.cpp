/*
 * Passes the game's banner and interstitial calls on to the AdsSystem installed in the engine.
 * Awake either removes the component, when ads are disabled, or installs the system and registers
 * the component for Find. The public calls are thin: each records its name in CallLog, then acts
 * only if system_ is set.
 */
#include "packages/ads/AdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registered.h"
#include "engine/core/Scene.h"
#include "packages/ads/AdsDisabled.h"
#include "packages/ads/AdsSystem.h"
#include "packages/ads/CallLog.h"

namespace ads {

namespace {

// The registered instance: statics outlive scene loads, so each scene's component takes over.
engine::Ref<AdsManager>& Instance() {
  // Built on first use, so it does not depend on the order in which statics are initialised.
  static engine::Ref<AdsManager> instance;
  return instance;
}

}  // namespace

AdsManager* AdsManager::Find() {
  // Asked on every call, so a preference set during the run hides a registered manager too.
  // Callers have to handle null.
  if (AdsDisabled()) return nullptr;
  return Instance().TryGet();
}

void AdsManager::Awake() {
  if (AdsDisabled()) {
    engine::Log::Info("Ads are switched off: " + Describe() + " is removed");
    engine::Destroy(*this);
    return;
  }
  // Set before registering, so a manager that Find returns already has its system.
  system_ = &AdsSystem::Install(engine::Engine::Current());
  engine::RegisterInstance(Instance(), *this);
}

void AdsManager::ShowBanner(const char* call, Slot slot, BannerShape shape) {
  // Recorded before the test, so the log holds the call even when no system is there to show a
  // banner.
  CallLog::Record(call);
  if (system_ != nullptr) system_->Show(slot, shape);
}

void AdsManager::HideBanner(const char* call, Slot slot) {
  CallLog::Record(call);
  if (system_ != nullptr) system_->Hide(slot);
}

void AdsManager::ShowBannerTop() {
  ShowBanner("ShowBannerTop", Slot::Top, BannerShape::Strip);
}

void AdsManager::ShowBannerTopLeft() {
  ShowBanner("ShowBannerTopLeft", Slot::TopLeft, BannerShape::Strip);
}

void AdsManager::ShowBannerTopRight() {
  ShowBanner("ShowBannerTopRight", Slot::TopRight, BannerShape::Strip);
}

void AdsManager::ShowRectangleBannerBottomLeft() {
  ShowBanner("ShowRectangleBannerBottomLeft", Slot::BottomLeft, BannerShape::Rectangle);
}

void AdsManager::ShowRectangleBannerTopRight() {
  ShowBanner("ShowRectangleBannerTopRight", Slot::TopRight, BannerShape::Rectangle);
}

void AdsManager::HideBannerTopLeft() {
  HideBanner("HideBannerTopLeft", Slot::TopLeft);
}

void AdsManager::HideBannerBottomLeft() {
  HideBanner("HideBannerBottomLeft", Slot::BottomLeft);
}

// Strip and rectangle share the TopRight slot, so this one call serves both.
void AdsManager::HideBannerTopRight() {
  HideBanner("HideBannerTopRight", Slot::TopRight);
}

void AdsManager::HideAllBanners() {
  CallLog::Record("HideAllBanners");
  if (system_ != nullptr) system_->HideAll();
}

void AdsManager::ShowInterstitial() {
  CallLog::Record("ShowInterstitial");
  if (system_ != nullptr) system_->OpenInterstitial();
}

// Each name repeats the text its method gives to CallLog; change the two together.
void AdsManager::Reflect(engine::TypeBuilder<AdsManager>& builder) {
  builder.Op("ShowBannerTop", &AdsManager::ShowBannerTop)
      .Op("ShowBannerTopLeft", &AdsManager::ShowBannerTopLeft)
      .Op("ShowBannerTopRight", &AdsManager::ShowBannerTopRight)
      .Op("ShowRectangleBannerBottomLeft", &AdsManager::ShowRectangleBannerBottomLeft)
      .Op("ShowRectangleBannerTopRight", &AdsManager::ShowRectangleBannerTopRight)
      .Op("HideAllBanners", &AdsManager::HideAllBanners)
      .Op("HideBannerTopLeft", &AdsManager::HideBannerTopLeft)
      .Op("HideBannerBottomLeft", &AdsManager::HideBannerBottomLeft)
      .Op("HideBannerTopRight", &AdsManager::HideBannerTopRight)
      .Op("ShowInterstitial", &AdsManager::ShowInterstitial);
}

}  // namespace ads
