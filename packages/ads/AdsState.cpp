/*
 * Keeps one optional banner for each slot and one timed tip card, both taking their tips from a
 * shared counter.
 */
#include "packages/ads/AdsState.h"

namespace ads {

void AdsState::Show(Slot slot, BannerShape shape) {
  banners_[Index(slot)] = Banner{shape, NextTip()};
}

void AdsState::Hide(Slot slot) {
  banners_[Index(slot)].reset();
}

void AdsState::HideAll() {
  for (auto& banner : banners_) banner.reset();
}

void AdsState::OpenInterstitial() {
  interstitialOpen_ = true;
  interstitialTip_ = NextTip();
  secondsLeft_ = kInterstitialSeconds;
}

void AdsState::CloseInterstitial() {
  interstitialOpen_ = false;
  secondsLeft_ = 0.0;
}

bool AdsState::Advance(double realSeconds) {
  if (!interstitialOpen_) return false;
  secondsLeft_ -= realSeconds;
  // The tolerance absorbs rounding: thirty steps of 0.1 from 3.0 may leave a speck above zero.
  if (secondsLeft_ > 1e-9) return false;
  CloseInterstitial();
  return true;
}

}  // namespace ads
