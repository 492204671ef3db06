#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

// A named state of an animator: the clip it plays and how fast.
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be empty: a state that moves nothing
  float speed = 1.0f;
};

// Moves the animator from one state (or from any, "*") to another as soon as every condition
// on its bool parameters holds.
struct AnimatorTransition {
  static constexpr const char* kAnyState = "*";

  std::string from = kAnyState;
  std::string to;
  std::vector<std::pair<std::string, bool>> when;
};

// The states, transitions and bool parameters an animator runs: shared by every animator that
// names it (all pedestrians walk alike). Building it checks that transitions name states.
class AnimatorController : public Object {
 public:
  // A parameter with its value before anything sets it.
  void AddParameter(const std::string& name, bool initial = false);
  // The first state added is the default one unless SetDefaultState says otherwise.
  void AddState(AnimatorState state);
  // Throws std::invalid_argument for a state that does not exist; parameters named in
  // conditions are declared (false) if they were not yet.
  void AddTransition(AnimatorTransition transition);
  void SetDefaultState(const std::string& name);

  const std::map<std::string, bool>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const std::string& defaultState() const { return defaultState_; }
  const AnimatorState* FindState(const std::string& name) const;
  bool HasParameter(const std::string& name) const { return parameters_.count(name) != 0; }

 private:
  std::map<std::string, bool> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::string defaultState_;
};

}  // namespace engine
