#pragma once

#include "engine/scene/Fields.h"

namespace engine {

// The "controller" field of an Animator in scene data: either a shared controller asset
// ("asset:BarrierController") or one written in place (see AnimationJson.h).
class AnimatorControllerField final : public SceneField {
 public:
  AnimatorControllerField() : SceneField("controller") {}

  void Read(Component& component, const nlohmann::json& value, LoadContext& context,
            const std::string& at) const override;
  std::string Kind() const override;
};

}  // namespace engine
