#pragma once

#include "packages/ads/AdsManager.h"

namespace game {

// Every advert call is made only if an ads component exists at that moment; without one the
// rest of the game behaves the same.
template <class Fn>
void WithAds(Fn&& fn) {
  if (ads::AdsManager* manager = ads::AdsManager::Find()) fn(*manager);
}

}  // namespace game
