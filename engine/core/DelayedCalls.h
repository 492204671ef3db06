#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace engine {

class Component;
struct Operation;

// A scene's delayed calls: registered operations of components called by name after a delay
// of scaled time, once or repeating. They go on while their object is inactive and end when it
// is destroyed.
class DelayedCalls {
 public:
  explicit DelayedCalls(const Clock& clock) : clock_(clock) {}

  // False (and logged) if the component has no operation of that name taking no argument.
  bool Schedule(Component& owner, const std::string& operation, double delay, double interval);
  void Cancel(const Component& owner, const std::string& operation);
  void CancelAll(const Component& owner);
  bool IsScheduled(const Component& owner, const std::string& operation) const;

  // The routine phase of the frame: calls what is due, in order of due time.
  void RunDue();
  void Clear() { calls_.clear(); }

 private:
  struct Call {
    Component* owner;
    const Operation* operation;
    double due;
    double interval;  // 0 = once
    uint64_t scheduledFrame;
    uint64_t order;
    bool cancelled = false;
  };

  const Clock& clock_;
  std::vector<Call> calls_;
  uint64_t nextOrder_ = 0;
};

}  // namespace engine
