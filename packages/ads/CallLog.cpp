/*
 * Keeps one list of call names for the process, which the static methods append to, read and
 * empty.
 */
#include "packages/ads/CallLog.h"

#include <algorithm>

namespace ads {

namespace {

std::vector<std::string>& Entries() {
  static std::vector<std::string> entries;
  return entries;
}

}  // namespace

void CallLog::Record(std::string call) {
  Entries().push_back(std::move(call));
}

const std::vector<std::string>& CallLog::Calls() {
  return Entries();
}

std::vector<std::string> CallLog::Last(size_t count) {
  const auto& all = Entries();
  // Asking for 5 of 3 entries is cut to 3, so start is 0 and cannot wrap.
  const size_t start = all.size() - std::min(count, all.size());
  return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(start), all.end());
}

void CallLog::Clear() {
  Entries().clear();
}

}  // namespace ads
