#include "packages/loading/SceneLoader.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace loading {

void SceneLoader::LoadScene(const std::string& sceneName) {
  if (sceneName.empty()) {
    engine::Log::Error(Describe() + " was asked to load a scene without a name");
    return;
  }
  if (loading_) {
    engine::Log::Warning(Describe() + " is already loading \"" + sceneName_ + "\"; \"" + sceneName +
                         "\" is not loaded");
    return;
  }
  sceneName_ = sceneName;
  loading_ = true;
  screen_.Show(scene(), sceneName_);
  SetProgress(0.0f);
  engine::Engine::Current().Scenes().Note("loading screen up for \"" + sceneName_ + "\"");
  StartRoutine("Fill", Fill());
}

engine::Routine SceneLoader::Fill() {
  co_await engine::NextFrame();
  engine::SceneManager& scenes = engine::Engine::Current().Scenes();
  // With the screen up, the scene is built behind it, asleep: once the bar is full its load
  // only has to wake it.
  scenes.Prepare(sceneName_);
  float filled = 0.0f;
  for (;;) {
    const float step = std::max(
        static_cast<float>(engine::Time::UnscaledDeltaTime() / kFillSeconds), 1.0f / kMostFrames);
    filled = std::min(1.0f, filled + step);
    SetProgress(filled);
    if (filled >= 1.0f) break;
    co_await engine::NextFrame();
  }
  scenes.Note("loading screen full for \"" + sceneName_ + "\"");
  if (!scenes.LoadScene(sceneName_)) {
    engine::Log::Error(Describe() + " cannot load \"" + sceneName_ + "\"; the scene stays");
    Abandon();
    co_return;
  }
  // The engine wakes the scene (or builds it, if it could not be built ahead) at the start of
  // the next frame, and this scene goes with the loader in it. Still being here then means the
  // new scene was refused.
  co_await engine::NextFrame();
  engine::Log::Error(Describe() + " did not get \"" + sceneName_ + "\"; the scene stays");
  Abandon();
}

void SceneLoader::SetProgress(float progress) {
  progress_ = progress;
  screen_.SetProgress(progress);
}

void SceneLoader::OnDisable() {
  // A loader switched off before it asked for the scene leaves no screen standing.
  if (loading_ && progress_ < 1.0f) Abandon();
}

void SceneLoader::Abandon() {
  // A scene built behind the screen and never to be woken goes too.
  if (engine::Engine* running = engine::Engine::TryCurrent()) {
    running->Scenes().DropPrepared(sceneName_);
  }
  loading_ = false;
  SetProgress(0.0f);
  screen_.Hide();
}

void SceneLoader::Reflect(engine::TypeBuilder<SceneLoader>& builder) {
  builder.Op("LoadScene", &SceneLoader::LoadScene);
}

}  // namespace loading
