#include "packages/ads/AdsDisabled.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"

namespace ads {

namespace {

// Set once from the command line at start-up.
bool gDisabledForRun = false;

}  // namespace

void SetAdsDisabled(bool disabled) {
  gDisabledForRun = disabled;
}

bool AdsDisabled() {
  if (gDisabledForRun) return true;
  return engine::Engine::TryCurrent() != nullptr && engine::Prefs::GetInt(kNoAdsKey) == 1;
}

}  // namespace ads
