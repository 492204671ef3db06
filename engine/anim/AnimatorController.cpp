/*
 * Builds and checks the state graph that animators run. States must be added before the
 * transitions or default that name them, because each name is looked up at once and a failure
 * throws before anything is stored.
 */
#include "engine/anim/AnimatorController.h"

#include <stdexcept>

namespace engine {

void AnimatorController::AddParameter(const std::string& name, bool initial) {
  parameters_[name] = initial;
}

void AnimatorController::AddState(AnimatorState state) {
  if (state.name.empty()) throw std::invalid_argument("an animator state needs a name");
  if (FindState(state.name) != nullptr) {
    throw std::invalid_argument("the animator state \"" + state.name + "\" exists twice");
  }
  if (defaultState_.empty()) defaultState_ = state.name;
  states_.push_back(std::move(state));
}

void AnimatorController::AddTransition(AnimatorTransition transition) {
  if (transition.from != AnimatorTransition::kAnyState && FindState(transition.from) == nullptr) {
    throw std::invalid_argument("a transition starts at the unknown state \"" + transition.from +
                                "\"");
  }
  if (FindState(transition.to) == nullptr) {
    throw std::invalid_argument("a transition leads to the unknown state \"" + transition.to +
                                "\"");
  }
  // try_emplace leaves a parameter that is already declared at its initial value; only new names
  // start as false.
  for (const auto& [parameter, value] : transition.when) parameters_.try_emplace(parameter, false);
  transitions_.push_back(std::move(transition));
}

void AnimatorController::SetDefaultState(const std::string& name) {
  if (FindState(name) == nullptr) {
    throw std::invalid_argument("the default state \"" + name + "\" does not exist");
  }
  defaultState_ = name;
}

// Names are unique, so the first match is the only one. The pointer refers into states_, and a
// later AddState may invalidate it.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  for (const AnimatorState& state : states_) {
    if (state.name == name) return &state;
  }
  return nullptr;
}

}  // namespace engine
