#include "engine/platform/FrameTimeStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace engine {

double FrameTimeStats::Percentile(double fraction) const {
  if (samples_.empty()) return 0.0;
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  fraction = std::clamp(fraction, 0.0, 1.0);
  const size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  return sorted[rank == 0 ? 0 : rank - 1];
}

double FrameTimeStats::Mean() const {
  if (samples_.empty()) return 0.0;
  return std::accumulate(samples_.begin(), samples_.end(), 0.0) /
         static_cast<double>(samples_.size());
}

double FrameTimeStats::Max() const {
  return samples_.empty() ? 0.0 : *std::max_element(samples_.begin(), samples_.end());
}

std::string FrameTimeStats::Summary() const {
  char text[200];
  const double mean = Mean();
  std::snprintf(text, sizeof(text),
                "median %.2f ms, 95th percentile %.2f ms, mean %.2f ms, max %.2f ms over %zu "
                "frames (%.0f fps)",
                Median() * 1000.0, Percentile(0.95) * 1000.0, mean * 1000.0, Max() * 1000.0,
                Count(), mean > 0.0 ? 1.0 / mean : 0.0);
  return text;
}

}  // namespace engine
