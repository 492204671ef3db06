#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

// Which clock an animator runs on: game time (slowed and stopped with the time scale) or real
// time (an overlay that fades while the game runs in slow motion).
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays the states of a controller on its object and the objects below it. Each frame it
// follows the first transition whose conditions on the bool parameters hold, advances the
// state's clip and sets the animated properties. A disabled animator holds its pose and keeps
// parameter changes for when it runs again.
class Animator : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Animator>& type);

  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  // Parameters start from the controller's initial values, in its default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

  // An unknown parameter is logged and ignored (a misspelt name would otherwise fail quietly).
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Switches to the state from its start; the state already playing goes on undisturbed. An
  // unknown state is logged and ignored.
  void Play(const std::string& stateName);
  // "" without a controller.
  const std::string& GetCurrentState() const;
  // Seconds of the animator's clock since the current state began (before its speed).
  double stateTime() const { return stateTime_; }

  void Update() override;

 private:
  void Enter(const AnimatorState& state);
  void FollowTransitions();
  void ResolveTargets();
  void ApplyPose();

  std::shared_ptr<const AnimatorController> controller_;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  std::map<std::string, bool> parameters_;
  // A copy, so a controller that grows later never leaves it dangling.
  std::optional<AnimatorState> state_;
  double stateTime_ = 0.0;
  // One per track of the current state's clip; resolved on the first pose after entering it,
  // so a state entered while the scene is still being read finds its children.
  std::vector<Ref<GameObject>> targets_;
  bool targetsResolved_ = false;
};

}  // namespace engine
