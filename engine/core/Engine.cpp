#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/prefs/MemoryPrefs.h"

namespace engine {

namespace {

// The one running engine. Game code reaches time, scenes and preferences through it.
Engine* gCurrent = nullptr;

}  // namespace

Engine::Engine(std::unique_ptr<PrefsStore> prefs)
    : prefs_(prefs ? std::move(prefs) : std::make_unique<MemoryPrefs>()),
      scenes_(std::make_unique<SceneManager>(clock_, systems_)) {
  if (gCurrent != nullptr) throw std::logic_error("only one engine can run at a time");
  gCurrent = this;
}

Engine::~Engine() {
  scenes_->UnloadAll();
  scenes_.reset();
  systems_.clear();
  gCurrent = nullptr;
}

Engine& Engine::Current() {
  if (gCurrent == nullptr) throw std::logic_error("no engine is running");
  return *gCurrent;
}

Engine* Engine::TryCurrent() {
  return gCurrent;
}

void Engine::SetPrefs(std::unique_ptr<PrefsStore> prefs) {
  prefs_ = std::move(prefs);
}

void Engine::AdvanceClock(double realSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  ++clock_.frame;
  clock_.unscaledDeltaTime = realSeconds;
  clock_.realTime += realSeconds;
  clock_.deltaTime = std::min(realSeconds, Clock::kMaximumDeltaTime) * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  clock_.fixedAccumulator += clock_.deltaTime;
}

void Engine::RunFixedSteps(Scene& scene) {
  const double frameDelta = clock_.deltaTime;
  clock_.inFixedStep = true;
  // A tiny epsilon keeps 0.02 + 0.02 + ... from losing a step to rounding.
  while (clock_.fixedAccumulator + Clock::kTimeEpsilon >= Clock::kFixedDeltaTime &&
         scenes_->ActiveScene() == &scene && !scenes_->HasPendingLoad()) {
    clock_.fixedAccumulator -= Clock::kFixedDeltaTime;
    clock_.fixedTime += Clock::kFixedDeltaTime;
    clock_.deltaTime = Clock::kFixedDeltaTime;
    scene.RunFixedUpdate();
    for (const auto& system : systems_) system->FixedStep(scene, Clock::kFixedDeltaTime);
  }
  if (scenes_->HasPendingLoad()) clock_.fixedAccumulator = 0.0;
  clock_.inFixedStep = false;
  clock_.deltaTime = frameDelta;
}

void Engine::Frame(double realSeconds) {
  // 1. A scene load requested last frame.
  scenes_->ApplyPendingLoad();
  AdvanceClock(realSeconds);
  Scene* scene = scenes_->ActiveScene();
  if (scene == nullptr) return;
  // 2. Start for everything enabled since the last frame.
  scene->RunStartPhase();
  if (scenes_->LoadCount() != startedLoads_) {
    startedLoads_ = scenes_->LoadCount();
    scenes_->Note("scene \"" + scene->name() + "\" started");
  }
  // 3. Fixed steps: FixedUpdate, physics, trigger and collision events.
  RunFixedSteps(*scene);
  // 4. Input and interface events.
  for (const auto& system : systems_) system->InputPhase(*scene);
  // 5. Update.
  scene->RunUpdate();
  // 6. Routines and delayed calls that are due.
  scene->Routines().ResumeDue();
  scene->Delayed().RunDue();
  // 7. LateUpdate.
  scene->RunLateUpdate();
  // 8. Draw, then routines waiting for the end of the frame.
  for (const auto& system : systems_) system->Draw(*scene);
  scene->Routines().ResumeEndOfFrame();
  // 9. Objects destroyed during the frame go.
  scene->RunDeferredDestruction();
}

void Engine::RunFrames(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) Frame(frameSeconds);
}

void Engine::RunFor(double seconds, double frameSeconds) {
  const double end = clock_.realTime + seconds - Clock::kTimeEpsilon;
  while (clock_.realTime < end) Frame(frameSeconds);
}

}  // namespace engine
