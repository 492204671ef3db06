#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

// What a suspended routine is waiting for.
enum class WaitKind : uint8_t { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame };

// A timed routine: a coroutine member of a behaviour that waits between its steps.
//
//   Routine PlayWait() {
//     co_await Seconds(0.6f);
//     ShowPanel();
//   }
//
// Started with Behaviour::StartRoutine, which runs its first step at once.
class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0.0;
    std::exception_ptr exception;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// The awaiters hold only trivial members (see the compiler note in design.md); the scheduler
// reads the request from the promise once the routine has suspended.
struct WaitRequest {
  WaitKind kind;
  double seconds;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait = kind;
    handle.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Waits this many seconds of scaled game time (frozen while the time scale is 0).
inline WaitRequest Seconds(double seconds) {
  return WaitRequest{WaitKind::ScaledSeconds, seconds};
}
// Waits this many seconds of real time, whatever the time scale.
inline WaitRequest RealSeconds(double seconds) {
  return WaitRequest{WaitKind::RealSeconds, seconds};
}
// Waits until the next frame's routine phase.
inline WaitRequest NextFrame() {
  return WaitRequest{WaitKind::NextFrame, 0.0};
}
// Waits until this frame has been drawn.
inline WaitRequest EndOfFrame() {
  return WaitRequest{WaitKind::EndOfFrame, 0.0};
}

// Identifies a started routine so it can be stopped.
struct RoutineHandle {
  uint64_t id = 0;
  bool IsValid() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace engine
