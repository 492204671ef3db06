#include "packages/loading/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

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
  requested_ = false;
  // The building ahead has nothing more to do: this load builds what it needs itself.
  StopRoutine("Ahead");
  aheadName_.clear();
  engine::SceneManager& scenes = engine::Engine::Current().Scenes();
  screen_.Show(scene(), sceneName_);
  SetProgress(scenes.IsPrepared(sceneName_) ? 1.0f : 0.0f);
  scenes.Note("loading screen up for \"" + sceneName_ + "\"");
  StartRoutine("Fill", Fill());
}

void SceneLoader::BuildAhead(const std::string& sceneName) {
  if (sceneName.empty() || loading_) return;
  aheadName_ = sceneName;
  StartRoutine("Ahead", Ahead());
}

engine::Routine SceneLoader::Ahead() {
  co_await engine::NextFrame();
  engine::Engine::Current().Scenes().Prepare(aheadName_);
  aheadName_.clear();
}

engine::Routine SceneLoader::Fill() {
  // The screen is drawn as it comes up before anything is built behind it.
  co_await engine::EndOfFrame();
  engine::SceneManager& scenes = engine::Engine::Current().Scenes();
  if (progress_ < 1.0f) {
    // A scene that cannot be built is not kept: its load below builds it again and refuses it,
    // saying why, and the bar stays where it was.
    if (scenes.Prepare(sceneName_)) SetProgress(1.0f);
    // The full bar is drawn before the scene is asked for.
    co_await engine::EndOfFrame();
  }
  scenes.Note("loading screen full for \"" + sceneName_ + "\"");
  if (!scenes.LoadScene(sceneName_)) {
    engine::Log::Error(Describe() + " cannot load \"" + sceneName_ + "\"; the scene stays");
    Abandon();
    co_return;
  }
  requested_ = true;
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
  if (loading_ && !requested_) Abandon();
}

void SceneLoader::Abandon() {
  // A scene built behind the screen and never to be woken goes too.
  if (engine::Engine* running = engine::Engine::TryCurrent()) {
    running->Scenes().DropPrepared(sceneName_);
  }
  loading_ = false;
  requested_ = false;
  SetProgress(0.0f);
  screen_.Hide();
}

void SceneLoader::Reflect(engine::TypeBuilder<SceneLoader>& builder) {
  builder.Op("LoadScene", &SceneLoader::LoadScene);
}

}  // namespace loading
