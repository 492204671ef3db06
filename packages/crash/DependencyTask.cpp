/*
 * Runs a check on a worker thread and hands its outcome to callers who poll, wait or leave a
 * handler. Copies of a task share one State, which the worker holds too, so it outlives the
 * caller's copy. The worker stores the status, runs the handlers that were waiting, and only then
 * wakes Wait.
 */
#include "packages/crash/DependencyTask.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace crash {

struct DependencyTask::State {
  std::mutex lock;
  std::condition_variable finished;
  bool completed = false;
  bool handlersRan = false;
  DependencyStatus status = DependencyStatus::Available;
  std::thread::id checkedOn;
  std::vector<std::shared_ptr<const Handler>> handlers;
};

namespace {

// The workers of every check, joined when the process ends so that none outlives the log it
// writes to.
class Workers {
 public:
  ~Workers() {
    std::vector<Worker> running;
    {
      std::lock_guard<std::mutex> hold(lock_);
      running.swap(workers_);
    }
    // Joined outside the lock. This waits for checks still under way, so a slow one holds up the
    // exit.
    for (Worker& worker : running) worker.thread.join();
  }
  void Start(std::function<void()> work) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard<std::mutex> hold(lock_);
    // Finished workers are joined here, so a long run does not collect threads.
    std::erase_if(workers_, [](Worker& worker) {
      // The flag is set as a worker's last step, so the join below hardly waits.
      if (!*worker.done) return false;
      worker.thread.join();
      return true;
    });
    workers_.push_back(Worker{std::thread([work = std::move(work), done] {
                                work();
                                *done = true;
                              }),
                              done});
  }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex lock_;
  std::vector<Worker> workers_;
};

Workers& TheWorkers() {
  static Workers workers;
  return workers;
}

}  // namespace

DependencyTask DependencyTask::Run(Check check) {
  auto state = std::make_shared<State>();
  DependencyTask task(state);
  TheWorkers().Start([task, check = std::move(check)] {
    const DependencyStatus status = check();
    std::vector<std::shared_ptr<const Handler>> handlers;
    {
      // Completing and taking the handlers are one step under the lock. A handler is thus either
      // in this list or run at once by ContinueWith, not lost or run twice.
      std::lock_guard<std::mutex> hold(task.state_->lock);
      task.state_->status = status;
      task.state_->checkedOn = std::this_thread::get_id();
      task.state_->completed = true;
      handlers.swap(task.state_->handlers);
    }
    // Run without the lock, as a handler may call Result, which takes it.
    for (const auto& handler : handlers) (*handler)(task);
    {
      std::lock_guard<std::mutex> hold(task.state_->lock);
      task.state_->handlersRan = true;
    }
    task.state_->finished.notify_all();
  });
  return task;
}

bool DependencyTask::IsCompleted() const {
  std::lock_guard<std::mutex> hold(state_->lock);
  return state_->completed;
}

// Until IsCompleted is true this is only the initial Available.
DependencyStatus DependencyTask::Result() const {
  std::lock_guard<std::mutex> hold(state_->lock);
  return state_->status;
}

std::thread::id DependencyTask::CheckedOn() const {
  std::lock_guard<std::mutex> hold(state_->lock);
  return state_->checkedOn;
}

// A handler given before completion runs on the worker, a later one right here on the calling
// thread.
void DependencyTask::ContinueWith(std::shared_ptr<const Handler> handler) const {
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    if (!state_->completed) {
      state_->handlers.push_back(std::move(handler));
      return;
    }
  }
  (*handler)(*this);
}

// Returns false on timeout. Handlers added after completion are not waited for.
bool DependencyTask::Wait(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> hold(state_->lock);
  return state_->finished.wait_for(hold, timeout, [&] { return state_->handlersRan; });
}

}  // namespace crash
