#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/school/HideAfter.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(HideAfterTest, AShownHintHidesAfterItsGameSecondsAndCountsAfreshWhenShownAgain) {
  engine::Engine engine;
  engine::GameObject* hint = nullptr;
  engine.Scenes().RegisterBuilder("Road", [&](engine::Scene& scene) {
    hint = &scene.CreateObject("Hint");
    hint->SetActive(false);
    hint->AddComponent<HideAfter>().seconds = 1.0f;
  });
  ASSERT_TRUE(engine.Scenes().LoadNow("Road"));
  engine.RunFor(3.0, kFrame);
  EXPECT_FALSE(hint->activeSelf());  // nothing shows it by itself

  hint->SetActive(true);
  engine.RunFor(0.9, kFrame);
  EXPECT_TRUE(hint->activeSelf());
  // Paused, the count holds.
  engine::Time::SetTimeScale(0.0f);
  engine.RunFor(2.0, kFrame);
  EXPECT_TRUE(hint->activeSelf());
  engine::Time::SetTimeScale(1.0f);
  engine.RunFor(0.2, kFrame);
  EXPECT_FALSE(hint->activeSelf());

  // Hidden early by the game and shown again: a full second from the new showing.
  hint->SetActive(true);
  engine.RunFor(0.5, kFrame);
  hint->SetActive(false);
  hint->SetActive(true);
  engine.RunFor(0.8, kFrame);
  EXPECT_TRUE(hint->activeSelf());
  engine.RunFor(0.3, kFrame);
  EXPECT_FALSE(hint->activeSelf());
  engine.Scenes().UnloadAll();
}

}  // namespace
}  // namespace game
