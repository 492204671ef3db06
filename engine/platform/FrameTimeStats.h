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

// Where the time of each frame went, for --profile-frame: the game's own work (simulation), the
// walk of the scene that plans what to draw, handing the plan to the drawing API, and waiting
// for the driver to finish the picture and show it.
class FrameSplit {
 public:
  // The whole frame and three of its parts; the simulation is what the parts leave over.
  void Add(double frameSeconds, double walkSeconds, double submitSeconds, double waitSeconds);
  const FrameTimeStats& simulation() const { return simulation_; }
  const FrameTimeStats& walk() const { return walk_; }
  const FrameTimeStats& submission() const { return submission_; }
  const FrameTimeStats& wait() const { return wait_; }
  // "simulation 1.20 ms, scene walk 0.30 ms, draw submission 2.00 ms, driver wait 9.00 ms
  //  (medians; means 1.25, 0.31, 2.10, 9.40 ms) over 600 frames"
  std::string Summary() const;

 private:
  FrameTimeStats simulation_, walk_, submission_, wait_;
};

}  // namespace engine
