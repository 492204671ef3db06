#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "packages/crash/DependencyStatus.h"

namespace crash {

// A dependency check running on a worker thread. Copies share one check.
class DependencyTask {
 public:
  using Handler = std::function<void(const DependencyTask& finished)>;
  using Check = std::function<DependencyStatus()>;

  // Starts `check` on a new worker thread.
  static DependencyTask Run(Check check);

  bool IsCompleted() const;
  // The check's status; Available until it has completed.
  DependencyStatus Result() const;
  // The thread the check ran on (the default id until it has completed).
  std::thread::id CheckedOn() const;

  // Runs `handler` once with the finished task: on the worker thread as the check ends, or at
  // once on the calling thread if it has already ended. The task keeps the handler alive until
  // it has run.
  void ContinueWith(std::shared_ptr<const Handler> handler) const;

  // Blocks until the check and its handlers have run, or the time is up; true if they have.
  bool Wait(std::chrono::milliseconds timeout) const;

 private:
  struct State;
  explicit DependencyTask(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

}  // namespace crash
