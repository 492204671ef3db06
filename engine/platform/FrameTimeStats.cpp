/*
 * Boils recorded durations down to percentiles, mean and maximum, and formats them as one line of
 * text. Samples stay in seconds and become milliseconds in the two Summary methods. FrameSplit
 * feeds four such collections in step, one per part of the frame.
 */
#include "engine/platform/FrameTimeStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace engine {

double FrameTimeStats::Percentile(double fraction) const {
  if (samples_.empty()) return 0.0;
  // Sorts a copy, so the samples keep their order of arrival and the method can stay const;
  // Summary pays for this sort once per percentile.
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  fraction = std::clamp(fraction, 0.0, 1.0);
  // With 10 samples, 0.95 gives ceil(9.5) = 10 and so index 9, the largest; 0.5 gives index 4, the
  // lower of the two middle values. Fraction 0 gives rank 0, which must not be decremented because
  // size_t would wrap.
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

void FrameSplit::Add(double frameSeconds, double walkSeconds, double submitSeconds,
                     double waitSeconds) {
  walk_.Add(walkSeconds);
  submission_.Add(submitSeconds);
  wait_.Add(waitSeconds);
  // Clock readings a hair apart can leave a tiny negative remainder.
  simulation_.Add(std::max(0.0, frameSeconds - walkSeconds - submitSeconds - waitSeconds));
}

std::string FrameSplit::Summary() const {
  char text[240];
  // Add puts one sample into each of the four collections, so the count of one serves for them
  // all.
  std::snprintf(text, sizeof(text),
                "simulation %.2f ms, scene walk %.2f ms, draw submission %.2f ms, driver wait "
                "%.2f ms (medians; means %.2f, %.2f, %.2f, %.2f ms) over %zu frames",
                simulation_.Median() * 1000.0, walk_.Median() * 1000.0,
                submission_.Median() * 1000.0, wait_.Median() * 1000.0, simulation_.Mean() * 1000.0,
                walk_.Mean() * 1000.0, submission_.Mean() * 1000.0, wait_.Mean() * 1000.0,
                wait_.Count());
  return text;
}

}  // namespace engine
