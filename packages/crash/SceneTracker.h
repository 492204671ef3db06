#pragma once

#include "engine/core/EngineSystem.h"

namespace crash {

// Tells the reporter which scene is open, so a report can name it.
class SceneTracker : public engine::EngineSystem {
 public:
  void SceneLoaded(engine::Scene& scene) override;
};

}  // namespace crash
