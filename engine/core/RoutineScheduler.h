#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

// Runs a scene's timed routines. Each routine belongs to a component; it ends when it returns,
// throws (logged), is stopped, or its component's object becomes inactive or is destroyed.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the first step now; returns an invalid handle if the routine finished in it.
  RoutineHandle Start(Component& owner, std::string name, Routine routine);

  void Stop(RoutineHandle handle);
  void Stop(const Component& owner, const std::string& name);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  int CountRunning(const Component& owner, const std::string& name) const;

  // The routine phase of the frame: resumes waits that are due (scaled, real, next frame).
  void ResumeDue();
  // After drawing: resumes routines waiting for the end of the frame.
  void ResumeEndOfFrame();
  // Ends every routine (scene teardown).
  void Clear();

  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    uint64_t id;
    Component* owner;
    std::string name;
    Routine::Handle handle;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    uint64_t frame = 0;  // the frame in which it suspended
    bool stopped = false;
    bool running = false;
  };

  void Resume(Entry& entry);
  void Schedule(Entry& entry);
  void Sweep();

  const Clock& clock_;
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  // Nesting depth of resumes, so entries are only erased when no resume is on the stack.
  int resuming_ = 0;
  bool needsSweep_ = false;
};

}  // namespace engine
