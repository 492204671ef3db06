#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "packages/ads/Slot.h"

namespace ads {

// What the player currently sees of the adverts: which banner is in which slot (with the tip
// it shows) and whether the full-screen tip card is up and for how much longer. No ad network
// is reachable, so every placement is a house panel with a driving tip.
class AdsState {
 public:
  // How long an unanswered tip card stays up, in real seconds (the game may be paused). Any
  // key, click or tap closes it sooner.
  static constexpr double kInterstitialSeconds = 3.0;

  struct Banner {
    BannerShape shape = BannerShape::Strip;
    size_t tip = 0;
  };

  void Show(Slot slot, BannerShape shape);
  void Hide(Slot slot);
  void HideAll();
  const std::optional<Banner>& At(Slot slot) const { return banners_[Index(slot)]; }

  // Opens the tip card (again, with a fresh tip and a full countdown, if it is already up).
  void OpenInterstitial();
  void CloseInterstitial();
  bool interstitialOpen() const { return interstitialOpen_; }
  size_t interstitialTip() const { return interstitialTip_; }
  double interstitialSecondsLeft() const { return secondsLeft_; }
  // Real time passes; the card closes itself when its time is up. Returns whether it closed.
  bool Advance(double realSeconds);

 private:
  static size_t Index(Slot slot) { return static_cast<size_t>(slot); }
  size_t NextTip() { return tipCounter_++; }

  std::array<std::optional<Banner>, kAllSlots.size()> banners_;
  bool interstitialOpen_ = false;
  size_t interstitialTip_ = 0;
  double secondsLeft_ = 0.0;
  // Each panel shown takes the next tip, so the player is not told the same thing twice in a row.
  size_t tipCounter_ = 0;
};

}  // namespace ads
