#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ads {

// Every call the game made to the ads component, in order, by operation name
// ("ShowBannerTop", "ShowInterstitial", ...). It lives for the whole run, across scenes, so
// tests and scenario scripts can check the adverts a whole play-through asked for.
class CallLog {
 public:
  static void Record(std::string call);
  static const std::vector<std::string>& Calls();
  // The last `count` calls, oldest first (all of them when there are fewer).
  static std::vector<std::string> Last(size_t count);
  static void Clear();
};

}  // namespace ads
