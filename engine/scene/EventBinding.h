#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace engine {

// One call an interface event makes that was set up in scene data: an operation of a component,
// with the argument the level author bound to it (or none).
struct PersistentCall {
  Ref<Component> target;
  const Operation* operation = nullptr;
  Argument bound;
};

// The argument kind an event with these values can hand to an operation: a slider's
// Event<float> can feed an operation taking a float, an input field's Event<std::string> one
// taking a string. Anything else hands nothing on.
template <class... Args>
struct EventValue {
  static constexpr ArgumentKind kKind = ArgumentKind::None;
};
template <>
struct EventValue<int> {
  static constexpr ArgumentKind kKind = ArgumentKind::Int;
};
template <>
struct EventValue<float> {
  static constexpr ArgumentKind kKind = ArgumentKind::Float;
};
template <>
struct EventValue<std::string> {
  static constexpr ArgumentKind kKind = ArgumentKind::String;
};
template <>
struct EventValue<bool> {
  static constexpr ArgumentKind kKind = ArgumentKind::Bool;
};

// Why an operation cannot be bound with this argument on an event whose value has the kind
// `eventValue`, or "" if it can. A bound int is accepted for an operation taking a float.
std::string PersistentCallProblem(const Operation& operation, const Argument& bound,
                                  ArgumentKind eventValue);

// An interface event (a button's click, a slider's change, an input field's end of edit): the
// calls set up in scene data, then the listeners added from code, each run inside the engine's
// exception boundary so one failing call does not stop the others.
//
// A persistent call with a bound argument always passes that argument. One without passes the
// event's own value when its operation takes a value of that kind, and nothing when the
// operation takes nothing.
template <class... Args>
class Event {
 public:
  static constexpr ArgumentKind kValueKind = EventValue<std::decay_t<Args>...>::kKind;

  // Returns what RemoveListener takes to stop this listener alone, for a listener that goes
  // before the event does.
  size_t AddListener(std::function<void(Args...)> listener) {
    listeners_.push_back({++lastListener_, std::move(listener)});
    return lastListener_;
  }
  void RemoveListener(size_t id) {
    std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; });
  }
  // Code listeners only; the calls from scene data stay, as they belong to the level.
  void RemoveAllListeners() { listeners_.clear(); }

  // Throws std::invalid_argument when the operation cannot take the bound argument.
  void AddPersistentCall(Ref<Component> target, const Operation* operation, Argument bound = {}) {
    if (operation == nullptr) throw std::invalid_argument("an event call needs an operation");
    const std::string problem = PersistentCallProblem(*operation, bound, kValueKind);
    if (!problem.empty()) throw std::invalid_argument(problem);
    if (operation->argument == ArgumentKind::Float && KindOf(bound) == ArgumentKind::Int) {
      bound = static_cast<float>(std::get<int>(bound));
    }
    persistent_.push_back(PersistentCall{std::move(target), operation, std::move(bound)});
  }
  void RemoveAllPersistentCalls() { persistent_.clear(); }

  void Invoke(Args... args) {
    // Copies: a call may add or remove listeners, or load a scene that destroys this event.
    const std::vector<PersistentCall> calls = persistent_;
    const std::vector<Listener> listeners = listeners_;
    for (const PersistentCall& call : calls) Call(call, args...);
    for (const Listener& listener : listeners) CallListener(listener.call, args...);
  }

  size_t Count() const { return persistent_.size() + listeners_.size(); }
  size_t PersistentCount() const { return persistent_.size(); }
  size_t ListenerCount() const { return listeners_.size(); }
  const std::vector<PersistentCall>& PersistentCalls() const { return persistent_; }

 private:
  static void Call(const PersistentCall& call, const Args&... args) {
    Component* target = call.target.TryGet();
    if (target == nullptr) {
      Log::Error("An interface event could not call " + call.operation->name +
                 ": its target has been destroyed");
      return;
    }
    Argument argument = call.bound;
    if constexpr (kValueKind != ArgumentKind::None) {
      if (KindOf(call.bound) == ArgumentKind::None && call.operation->argument == kValueKind) {
        argument = Argument(args...);
      }
    }
    Guarded(*target, call.operation->name.c_str(),
            [&] { call.operation->call(*target, argument); });
  }

  static void CallListener(const std::function<void(Args...)>& listener, const Args&... args) {
    try {
      listener(args...);
    } catch (const std::exception& error) {
      Log::Error(std::string("An interface event listener failed: ") + error.what());
    } catch (...) {
      Log::Error("An interface event listener failed: unknown exception");
    }
  }

  struct Listener {
    size_t id;
    std::function<void(Args...)> call;
  };

  std::vector<PersistentCall> persistent_;
  std::vector<Listener> listeners_;
  size_t lastListener_ = 0;
};

}  // namespace engine
