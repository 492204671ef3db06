#pragma once

namespace ads {

// Makes the ads package's components known to scene files by name.
void RegisterAdsComponents();

}  // namespace ads
