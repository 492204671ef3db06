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
};

}  // namespace engine
