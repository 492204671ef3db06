/*
 * Passes a component's timed work on to its scene: routines to Routines(), delayed calls to
 * Delayed(). Most calls hand over the behaviour itself to say whose work is meant. Requests that
 * cannot be carried out are turned away here, before they reach the scene.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return StartRoutine(std::string{}, std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(std::string name, Routine routine) {
  if (!gameObject().activeInHierarchy() || gameObject().IsPendingDestroy()) {
    Log::Error(Describe() + " cannot start routine " + (name.empty() ? "(unnamed)" : name) +
               ": its object is inactive");
    return {};
  }
  return scene().Routines().Start(*this, std::move(name), std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  // A refused start returns an empty handle, which can be passed here without effect.
  if (handle.IsValid()) scene().Routines().Stop(handle);
}

void Behaviour::StopRoutine(const std::string& name) {
  scene().Routines().Stop(*this, name);
}

void Behaviour::StopAllRoutines() {
  scene().Routines().StopAll(*this);
}

bool Behaviour::IsRoutineRunning(const std::string& name) const {
  return scene().Routines().CountRunning(*this, name) > 0;
}

void Behaviour::Invoke(const std::string& operation, double delay) {
  // Dropped without a log entry, unlike a refused routine.
  if (gameObject().IsPendingDestroy()) return;
  scene().Delayed().Schedule(*this, operation, delay, 0.0);
}

void Behaviour::InvokeRepeating(const std::string& operation, double delay, double interval) {
  if (gameObject().IsPendingDestroy()) return;
  // Invoke passes an interval of 0 for a single call, so a repeating call needs one above 0.
  if (interval <= 0.0) {
    Log::Error(Describe() + " cannot repeat \"" + operation + "\" at an interval of 0");
    return;
  }
  scene().Delayed().Schedule(*this, operation, delay, interval);
}

void Behaviour::CancelInvoke(const std::string& operation) {
  scene().Delayed().Cancel(*this, operation);
}

void Behaviour::CancelInvoke() {
  scene().Delayed().CancelAll(*this);
}

bool Behaviour::IsInvoking(const std::string& operation) const {
  return scene().Delayed().IsScheduled(*this, operation);
}

}  // namespace engine
