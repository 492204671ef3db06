#pragma once

namespace engine {

class Scene;

// A subsystem that joins the frame at fixed points (physics, interface events, drawing, sound).
// The engine core knows nothing else about it.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // A scene has been built and its objects activated.
  virtual void SceneLoaded(Scene& /*scene*/) {}
  // A scene is about to be torn down.
  virtual void SceneUnloading(Scene& /*scene*/) {}
  // Right after every component's FixedUpdate: step the world and send its events.
  virtual void FixedStep(Scene& /*scene*/, double /*step*/) {}
  // The input phase: pointer, keys, interface events.
  virtual void InputPhase(Scene& /*scene*/) {}
  // The draw phase.
  virtual void Draw(Scene& /*scene*/) {}
};

}  // namespace engine
