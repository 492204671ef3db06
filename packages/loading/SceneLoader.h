#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "packages/loading/LoadingScreen.h"

namespace loading {

// Loads a scene by name behind a loading screen. The screen comes up at once, its bar showing
// how far the load is: empty, or full when the scene was built ahead. Once the screen has been
// drawn the scene is built behind it (asleep, the current scene untouched) and the bar is
// full; once the full bar has been drawn the scene is asked for, and at the start of the next
// frame the engine wakes it and the new scene replaces the old one together with the screen.
// So the screen is drawn at least once, and with its bar full, and that picture stays on
// screen while the new scene's first one is being made: seen as a screen of its own rather
// than a flash, yet the scene comes as soon as it is ready, at any time scale. A scene the
// game does not have, or one that cannot be built, is a logged error: the screen goes away and
// the current scene stays.
class SceneLoader final : public engine::Behaviour {
 public:
  void LoadScene(const std::string& sceneName);

  // Builds the scene of that name behind the current one, asleep, in the next frame (the
  // current scene's picture goes out first), so that its load later only has to wake it: a
  // screen that waits anyway, such as a splash, spends its wait on it. The current scene is
  // untouched; a load of another scene lets it go.
  void BuildAhead(const std::string& sceneName);

  // How far the load is: 0 until the scene is built, 1 once it is.
  float progress() const { return progress_; }
  bool isLoading() const { return loading_; }
  const std::string& sceneName() const { return sceneName_; }
  const LoadingScreen& screen() const { return screen_; }

  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<SceneLoader>& builder);

 private:
  engine::Routine Fill();
  engine::Routine Ahead();
  void SetProgress(float progress);
  void Abandon();

  LoadingScreen screen_;
  std::string sceneName_;
  std::string aheadName_;  // to be built ahead, if any
  float progress_ = 0.0f;
  bool loading_ = false;
  bool requested_ = false;  // the engine has been asked for the scene
};

}  // namespace loading
