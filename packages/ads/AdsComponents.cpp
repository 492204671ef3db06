/*
 * Registers AdsManager with the engine; a further component needs its own call here.
 */
#include "packages/ads/AdsComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "packages/ads/AdsManager.h"

namespace ads {

void RegisterAdsComponents() {
  engine::RegisterComponent<AdsManager>();
}

}  // namespace ads
