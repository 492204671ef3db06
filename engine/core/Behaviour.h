#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

// A game component: a Component that can run timed routines and delayed calls.
class Behaviour : public Component {
 public:
  // Starts a routine on this behaviour; its first step runs inside this call. Starting one on
  // an inactive object is refused and logged, as the routine could never resume.
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::string name, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutine(const std::string& name);
  void StopAllRoutines();
  bool IsRoutineRunning(const std::string& name) const;

  // Calls the registered operation `operation` after `delay` seconds of scaled time.
  void Invoke(const std::string& operation, double delay);
  // The same, then again every `interval` seconds.
  void InvokeRepeating(const std::string& operation, double delay, double interval);
  void CancelInvoke(const std::string& operation);
  void CancelInvoke();
  bool IsInvoking(const std::string& operation) const;

  // The same, naming the operation by its member: Invoke(&GameManager::HomeWait, 3.0). The
  // delayed call still runs (and is logged and cancelled) under the operation's registered name.
  template <class T>
  void Invoke(void (T::*method)(), double delay) {
    Invoke(NameOf(method), delay);
  }
  template <class T>
  void InvokeRepeating(void (T::*method)(), double delay, double interval) {
    InvokeRepeating(NameOf(method), delay, interval);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    CancelInvoke(NameOf(method));
  }
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    return IsInvoking(NameOf(method));
  }

 private:
  template <class T>
  const std::string& NameOf(void (T::*method)()) const {
    static_assert(std::is_base_of_v<Behaviour, T>, "delayed calls are operations of behaviours");
    return OperationName<T>(method);
  }
};

}  // namespace engine
