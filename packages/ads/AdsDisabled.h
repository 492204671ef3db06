#pragma once

namespace ads {

// The preference that runs the game without adverts: 1 means no ads component.
inline constexpr const char* kNoAdsKey = "NoAds";

// The command line's switch (--no-ads) for this run; the preference is read as well.
void SetAdsDisabled(bool disabled);
// True when this run was started without ads or the preference "NoAds" holds 1.
bool AdsDisabled();

}  // namespace ads
