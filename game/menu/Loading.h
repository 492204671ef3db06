#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "packages/loading/SceneLoader.h"

namespace game {

// The splash scene's way out: after a set wait it hands the next scene (the main menu) to the
// loading screen. It puts the game back to normal speed first, so a splash opened while the
// clock stood still still moves on.
class Loading : public engine::Behaviour {
 public:
  // Seconds of game time before the next scene is asked for.
  float delaytime = 0.0f;
  // The scene to go to.
  std::string scenename;

  void Start() override;

  static void Reflect(engine::TypeBuilder<Loading>& b);

 private:
  engine::Routine Load();

  engine::Ref<loading::SceneLoader> loadingScreen_;
};

}  // namespace game
