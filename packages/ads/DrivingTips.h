#pragma once

#include <cstddef>
#include <string>

namespace ads {

// The advice the house panels show in place of adverts.
class DrivingTips {
 public:
  static size_t Count();
  // Any index: the tips repeat.
  static const std::string& At(size_t index);
};

}  // namespace ads
