#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "packages/loading/LoadingScreen.h"

namespace loading {

// Loads a scene by name behind a loading screen. The screen comes up at 0% in the frame of the
// call, the scene is built behind it in the next frame (asleep, the current scene untouched),
// its bar fills over a few frames of real time (a paused game loads too), and with the bar full
// the scene is requested; at the start of the next frame the engine wakes it and the new scene
// replaces the old one together with the screen. A scene the game does not have is
// a logged error: the screen goes away and the current scene stays.
class SceneLoader final : public engine::Behaviour {
 public:
  // Real seconds the bar takes to fill.
  static constexpr double kFillSeconds = 0.3;
  // The bar is full after at most this many frames, however short they are.
  static constexpr int kMostFrames = 30;

  void LoadScene(const std::string& sceneName);

  // From 0 when the screen comes up to 1 in the frame the scene is requested.
  float progress() const { return progress_; }
  bool isLoading() const { return loading_; }
  const std::string& sceneName() const { return sceneName_; }
  const LoadingScreen& screen() const { return screen_; }

  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<SceneLoader>& builder);

 private:
  engine::Routine Fill();
  void SetProgress(float progress);
  void Abandon();

  LoadingScreen screen_;
  std::string sceneName_;
  float progress_ = 0.0f;
  bool loading_ = false;
};

}  // namespace loading
