#pragma once

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

// The running engine: clock, scenes, preferences and the subsystems that join the frame. One
// exists at a time (the game's code reaches it through Time, SceneManager and Prefs); tests make
// their own and drive its virtual clock frame by frame.
class Engine {
 public:
  // Without a store the engine keeps preferences in memory.
  explicit Engine(std::unique_ptr<PrefsStore> prefs = nullptr);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The running engine; throws std::logic_error if none exists.
  static Engine& Current();
  static Engine* TryCurrent();

  SceneManager& Scenes() { return *scenes_; }
  Scene* ActiveScene() const { return scenes_->ActiveScene(); }
  Clock& clock() { return clock_; }
  PrefsStore& Prefs() { return *prefs_; }
  void SetPrefs(std::unique_ptr<PrefsStore> prefs);

  template <class S>
  S& AddSystem(std::unique_ptr<S> system) {
    S& result = *system;
    systems_.push_back(std::move(system));
    return result;
  }
  // Takes a system out of the frame (one whose resources are about to go, such as a window).
  void RemoveSystem(const EngineSystem& system) {
    std::erase_if(systems_, [&](const auto& owned) { return owned.get() == &system; });
  }
  template <class S>
  S* FindSystem() const {
    for (const auto& system : systems_) {
      if (auto* typed = dynamic_cast<S*>(system.get())) return typed;
    }
    return nullptr;
  }

  // One frame that took `realSeconds` of real time: the nine phases in order.
  void Frame(double realSeconds);
  void RunFrames(int frames, double frameSeconds);
  // Frames of `frameSeconds` until `seconds` of real time have passed.
  void RunFor(double seconds, double frameSeconds);

 private:
  void AdvanceClock(double realSeconds);
  void RunFixedSteps(Scene& scene);

  Clock clock_;
  std::unique_ptr<PrefsStore> prefs_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unique_ptr<SceneManager> scenes_;
  // The scene loads whose start phase has run.
  uint64_t startedLoads_ = 0;
};

}  // namespace engine
