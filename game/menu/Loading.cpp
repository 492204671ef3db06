#include "game/menu/Loading.h"

#include "engine/core/Time.h"
#include "engine/scene/Fields.h"

namespace game {

void Loading::Start() {
  engine::Time::SetTimeScale(1.0f);
  StartRoutine("Load", Load());
  // The wait is spent building the next scene behind this one, so that when it is asked for
  // the loading screen only has to wake it.
  loadingScreen_->BuildAhead(scenename);
}

engine::Routine Loading::Load() {
  // Even a zero wait would last a frame; a splash without a delay asks for the scene at once.
  if (delaytime > 0.0f) co_await engine::Seconds(delaytime);
  loadingScreen_->LoadScene(scenename);
}

void Loading::Reflect(engine::TypeBuilder<Loading>& b) {
  engine::Field(b, "delaytime", &Loading::delaytime);
  engine::RequiredField(b, "loadingScreen", &Loading::loadingScreen_);
  engine::SceneNameField(b, "scenename", &Loading::scenename);
}

}  // namespace game
