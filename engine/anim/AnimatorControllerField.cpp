/*
 * Gives an Animator its controller from scene data. An object is parsed into a controller of its
 * own, a reference is looked up among the registered assets, and an empty reference clears the
 * controller.
 */
#include "engine/anim/AnimatorControllerField.h"

#include "engine/anim/AnimationJson.h"
#include "engine/anim/Animator.h"

namespace engine {

void AnimatorControllerField::Read(Component& component, const nlohmann::json& value,
                                   LoadContext& context, const std::string& at) const {
  auto& animator = static_cast<Animator&>(component);
  if (value.is_object()) {
    animator.SetController(ReadAnimatorController(value, context, at));
    return;
  }
  const auto name = ReadReference(value, ReferenceKind::Asset, "AnimatorController", context, at);
  if (!name) {
    animator.SetController(nullptr);
    return;
  }
  AnimatorController* controller = Assets::Find<AnimatorController>(*name);
  if (controller == nullptr) context.Fail(at, "no AnimatorController named \"" + *name + "\"");
  // Find returns a plain pointer; shared_from_this makes the animator a co-owner, so the
  // controller survives even if the registry is cleared.
  animator.SetController(
      std::static_pointer_cast<const AnimatorController>(controller->shared_from_this()));
}

std::string AnimatorControllerField::Kind() const {
  return "an animator controller (\"asset:Name\" or {\"states\": [...]})";
}

}  // namespace engine
