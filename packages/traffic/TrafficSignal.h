#pragma once

namespace traffic {

// A stop line's light as the traffic sees it. The game's traffic lights implement it; a lane's
// stop point holds one and the cars on that lane wait at the line while it is red.
class TrafficSignal {
 public:
  virtual ~TrafficSignal() = default;
  virtual bool IsRed() const = 0;
};

}  // namespace traffic
