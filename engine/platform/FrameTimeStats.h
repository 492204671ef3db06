#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Frame times collected over a run, summarised the way frame pacing is judged: the median and
// the slow tail (95th percentile), not just the average.
class FrameTimeStats {
 public:
  void Add(double seconds) { samples_.push_back(seconds); }
  size_t Count() const { return samples_.size(); }
  // 0 when nothing was collected. `fraction` in 0..1, nearest-rank.
  double Percentile(double fraction) const;
  double Median() const { return Percentile(0.5); }
  double Mean() const;
  double Max() const;
  // "median 7.9 ms, 95th percentile 9.1 ms, mean 8.0 ms, max 12.3 ms over 600 frames (126 fps)"
  std::string Summary() const;

 private:
  std::vector<double> samples_;
};

}  // namespace engine
