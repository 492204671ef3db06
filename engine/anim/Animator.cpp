/*
 * Runs a controller's states on an object and its descendants. Each update first lets a transition
 * change the state, then advances the state's clock, then samples the clip's tracks and writes the
 * values to their targets. Entering a state resets the clock and the target list, which is rebuilt
 * by the next pose. Parameters are a copy of the controller's, so animators sharing a controller
 * switch states independently.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorControllerField.h"
#include "engine/anim/IAnimatableAlpha.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// GetCurrentState returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;

// Must accept the same components SetAlpha can write to; ResolveTargets uses it to drop tracks
// that would have no effect.
bool HasAlpha(const GameObject& target) {
  return target.GetComponent<IAnimatableAlpha>() != nullptr ||
         target.GetComponent<Graphic>() != nullptr;
}

// An IAnimatableAlpha takes precedence when the object also has a Graphic, whose colour is then
// left alone.
void SetAlpha(GameObject& target, float alpha) {
  if (auto* animatable = target.GetComponent<IAnimatableAlpha>()) {
    animatable->SetAnimatedAlpha(alpha);
  } else if (auto* graphic = target.GetComponent<Graphic>()) {
    Color color = graphic->color();
    color.a = alpha;
    graphic->SetColor(color);
  }
}

}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& type) {
  type.AddField(std::make_shared<AnimatorControllerField>());
  Field(type, "updateMode", &Animator::updateMode_,
        EnumNames<AnimatorUpdateMode>{{"Normal", AnimatorUpdateMode::Normal},
                                      {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
  type.Op("Play", &Animator::Play);
}

// Everything tied to the old controller goes first, so a null controller, or one without states,
// leaves state_ empty and Update idle.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  parameters_.clear();
  state_.reset();
  targets_.clear();
  targetsResolved_ = false;
  stateTime_ = 0.0;
  if (!controller_) return;
  parameters_ = controller_->parameters();
  if (const AnimatorState* initial = controller_->FindState(controller_->defaultState())) {
    Enter(*initial);
  }
}

void Animator::SetBool(const std::string& name, bool value) {
  auto found = parameters_.find(name);
  if (found == parameters_.end()) {
    Log::Warning(Describe() + ": no bool parameter \"" + name + "\"");
    return;
  }
  found->second = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto found = parameters_.find(name);
  if (found == parameters_.end()) {
    Log::Warning(Describe() + ": no bool parameter \"" + name + "\"");
    return false;
  }
  return found->second;
}

void Animator::Play(const std::string& stateName) {
  const AnimatorState* state = controller_ ? controller_->FindState(stateName) : nullptr;
  if (state == nullptr) {
    Log::Warning(Describe() + ": no state \"" + stateName + "\" to play");
    return;
  }
  // Compared by name, since state_ is a copy and its address never matches the controller's.
  if (!state_ || state->name != state_->name) Enter(*state);
}

const std::string& Animator::GetCurrentState() const {
  return state_ ? state_->name : kNoState;
}

// Targets are paired with the old clip's tracks by index, so they cannot outlive the state change.
void Animator::Enter(const AnimatorState& state) {
  state_ = state;
  stateTime_ = 0.0;
  targets_.clear();
  targetsResolved_ = false;
}

// List order is priority: the first match wins and at most one transition is taken per update. A
// transition without conditions fires on the first update that reaches it.
void Animator::FollowTransitions() {
  for (const AnimatorTransition& transition : controller_->transitions()) {
    // A transition from any state skips its own destination; otherwise it would re-enter that
    // state and restart its clip every frame while its conditions hold.
    const bool fromHere = transition.from == AnimatorTransition::kAnyState
                              ? transition.to != state_->name
                              : transition.from == state_->name;
    if (!fromHere) continue;
    bool holds = true;
    for (const auto& [parameter, wanted] : transition.when) {
      auto found = parameters_.find(parameter);
      if (found == parameters_.end() || found->second != wanted) {
        holds = false;
        break;
      }
    }
    if (holds) {
      // FindState cannot return null here: AddTransition refuses unknown destinations and the
      // controller offers no way to remove a state.
      Enter(*controller_->FindState(transition.to));
      return;
    }
  }
}

void Animator::ResolveTargets() {
  targets_.clear();
  if (state_->clip) {
    for (const AnimationTrack& track : state_->clip->tracks()) {
      GameObject* target = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
      if (target == nullptr) {
        Log::Warning(Describe() + ": state \"" + state_->name + "\" animates \"" + track.path +
                     "\", which is not below this object");
      } else if (track.property == AnimatedProperty::ColorAlpha && !HasAlpha(*target)) {
        Log::Warning(Describe() + ": state \"" + state_->name + "\" fades '" + target->Path() +
                     "', which has no graphic or animatable alpha");
        target = nullptr;
      }
      // Failed tracks are stored as null too, which keeps targets_[i] matched to tracks()[i].
      targets_.emplace_back(target);
    }
  }
  // Set even if targets were missing, so each warning appears once per entry; a child added later
  // is found only when the state is entered again.
  targetsResolved_ = true;
}

void Animator::ApplyPose() {
  if (!state_->clip) return;
  if (!targetsResolved_) ResolveTargets();
  // Speed scales the lookup, not the stored clock: 2 seconds in a state with speed 1.5 sample the
  // clip at 3 seconds.
  const float clipTime = state_->clip->ClipTime(stateTime_ * state_->speed);
  const auto& tracks = state_->clip->tracks();
  for (size_t i = 0; i < tracks.size(); ++i) {
    GameObject* target = targets_[i].TryGet();
    if (target == nullptr) continue;
    const Vec3 value = tracks[i].Sample(clipTime);
    switch (tracks[i].property) {
      case AnimatedProperty::Position:
        target->transform().SetLocalPosition(value);
        break;
      case AnimatedProperty::Rotation:
        target->transform().SetLocalEulerAngles(value);
        break;
      case AnimatedProperty::Scale:
        target->transform().SetLocalScale(value);
        break;
      case AnimatedProperty::ColorAlpha:
        SetAlpha(*target, value.x);
        break;
      case AnimatedProperty::Active: {
        // With linear keys from 0 to 1 the flag flips halfway between them. SetActive is called
        // only on a change, not every frame.
        const bool active = value.x >= 0.5f;
        if (target->activeSelf() != active) target->SetActive(active);
        break;
      }
    }
  }
}

void Animator::Update() {
  if (!state_) return;
  // Runs before the clock advances, so a state entered here is first posed at this frame's delta,
  // not at zero.
  FollowTransitions();
  const double delta = updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                                       : Time::DeltaTime();
  stateTime_ += delta;
  ApplyPose();
}

}  // namespace engine
