#pragma once

#include <functional>
#include <utility>

namespace game {

// A callback with at most one handler: the picker's parts each report to the one part that
// owns them, so setting a handler replaces the previous one. Raising an empty one does nothing.
template <class... Args>
class Callback {
 public:
  void Set(std::function<void(Args...)> handler) { handler_ = std::move(handler); }
  void Clear() { handler_ = nullptr; }
  explicit operator bool() const { return static_cast<bool>(handler_); }

  void Raise(Args... args) const {
    if (handler_) handler_(args...);
  }

 private:
  std::function<void(Args...)> handler_;
};

}  // namespace game
