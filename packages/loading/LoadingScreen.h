#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace loading {

// The full-screen panel shown while a scene loads: a title, a bar that fills with the progress
// and the percentage. It is a root object ("LoadingScreen") of the scene being left, on a
// canvas above the game's interface; the scene change takes it away with everything else, so
// the player sees it until the new scene is there.
class LoadingScreen {
 public:
  static constexpr const char* kRootName = "LoadingScreen";
  // Above the game's canvases, below the adverts' tip card.
  static constexpr int kSortingOrder = 900;

  // Shows the panel in `scene` (made on first use) for the scene called `sceneName`.
  void Show(engine::Scene& scene, const std::string& sceneName);
  void Hide();
  // progress from 0 to 1.
  void SetProgress(float progress);
  bool shown() const;

 private:
  void Build(engine::Scene& scene);

  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::RectTransform> fill_;
  engine::Ref<engine::Text> title_;
  engine::Ref<engine::Text> percent_;
};

}  // namespace loading
