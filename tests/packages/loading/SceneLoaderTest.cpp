#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "packages/loading/SceneLoader.h"

namespace {

using loading::SceneLoader;

constexpr double kFrame = 1.0 / 60.0;

// A splash scene with a loader, a menu scene to go to and a scene whose building fails.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    engine_.Scenes().RegisterBuilder("Splash", [](engine::Scene& scene) {
      scene.CreateObject("Loader").AddComponent<SceneLoader>();
    });
    engine_.Scenes().RegisterBuilder("MainMenu",
                                     [](engine::Scene& scene) { scene.CreateObject("Menu"); });
    engine_.Scenes().RegisterBuilder(
        "Broken", [](engine::Scene&) { throw std::runtime_error("a broken reference"); });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Splash"));
    loader_ = engine_.ActiveScene()->FindComponent<SceneLoader>();
    ASSERT_NE(loader_, nullptr);
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  std::string ActiveName() const { return engine_.ActiveScene()->name(); }
  void Frame() { engine_.Frame(kFrame); }

  const engine::GameObject* Screen() const { return engine_.ActiveScene()->Find("LoadingScreen"); }
  bool ScreenShown() const { return Screen() != nullptr && Screen()->activeInHierarchy(); }
  std::string PercentText() const {
    return engine_.ActiveScene()
        ->Find("LoadingScreen/Background/Percent")
        ->GetComponent<engine::Text>()
        ->text();
  }
  float BarFill() const {
    return engine_.ActiveScene()
        ->Find("LoadingScreen/Background/Bar/Fill")
        ->GetComponent<engine::RectTransform>()
        ->anchorMax()
        .x;
  }

  // Runs frames until the splash scene is gone; the progress seen at the end of each frame.
  // While the loader is at work its screen is up in every one of them.
  std::vector<float> RunUntilSceneChanges(int mostFrames = 200) {
    std::vector<float> seen;
    for (int i = 0; i < mostFrames && ActiveName() == "Splash"; ++i) {
      Frame();
      if (ActiveName() != "Splash") break;
      if (loader_->isLoading()) {
        EXPECT_TRUE(ScreenShown()) << "frame " << i;
      }
      EXPECT_EQ(BarFill(), loader_->progress());
      seen.push_back(loader_->progress());
    }
    return seen;
  }

  engine::Engine engine_;
  SceneLoader* loader_ = nullptr;
};

TEST_F(SceneLoaderTest, ProgressClimbsToFullThenTheNewSceneReplacesTheOld) {
  loader_->LoadScene("MainMenu");
  EXPECT_TRUE(ScreenShown());
  EXPECT_EQ(loader_->progress(), 0.0f);
  EXPECT_EQ(PercentText(), "0%");

  const std::vector<float> seen = RunUntilSceneChanges();
  ASSERT_GE(seen.size(), 3u) << "the bar should be seen moving over several frames";
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  EXPECT_GT(seen.front(), 0.0f);
  // The last frame of the old scene shows the full bar.
  EXPECT_EQ(seen.back(), 1.0f);

  EXPECT_EQ(ActiveName(), "MainMenu");
  EXPECT_NE(engine_.ActiveScene()->Find("Menu"), nullptr);
  EXPECT_EQ(Screen(), nullptr);
}

// The scene is built once, behind the screen while the bar fills, with the old scene still
// playing; the load at the full bar only wakes it.
TEST_F(SceneLoaderTest, TheSceneIsBuiltBehindTheScreenWhileTheBarFills) {
  std::vector<float> builtAt;
  engine_.Scenes().RegisterBuilder("Garage", [&](engine::Scene& scene) {
    EXPECT_EQ(ActiveName(), "Splash");
    EXPECT_TRUE(ScreenShown());
    builtAt.push_back(loader_->progress());
    scene.CreateObject("Showroom");
  });
  loader_->LoadScene("Garage");
  EXPECT_TRUE(builtAt.empty()) << "the screen is up first";
  RunUntilSceneChanges();
  EXPECT_EQ(ActiveName(), "Garage");
  ASSERT_EQ(builtAt.size(), 1u);
  EXPECT_LT(builtAt[0], 1.0f);
  EXPECT_NE(engine_.ActiveScene()->Find("Showroom"), nullptr);
}

TEST_F(SceneLoaderTest, TheScreenCoversTheGamesInterface) {
  auto& splash = engine_.ActiveScene()->CreateObject("Canvas");
  splash.AddComponent<engine::Canvas>().SetSortingOrder(100);
  auto& button = engine_.ActiveScene()->CreateObject("Skip", &splash);
  button.AddComponent<engine::RectTransform>().SetSizeDelta({400.0f, 400.0f});
  button.AddComponent<engine::Image>();
  const engine::Vec2 middle{960.0f, 540.0f};
  ASSERT_EQ(engine::UiLayout::Raycast(*engine_.ActiveScene(), middle), &button);

  loader_->LoadScene("MainMenu");
  EXPECT_EQ(engine::UiLayout::RootCanvases(*engine_.ActiveScene()).back()->gameObject().Name(),
            "LoadingScreen");
  EXPECT_NE(engine::UiLayout::Raycast(*engine_.ActiveScene(), middle), &button);
}

TEST_F(SceneLoaderTest, TheBarTakesAboutItsFillTimeAtAnyTimeScale) {
  engine::Time::SetTimeScale(0.0f);
  loader_->LoadScene("MainMenu");
  const double start = engine_.clock().realTime;
  RunUntilSceneChanges();
  EXPECT_EQ(ActiveName(), "MainMenu");
  const double took = engine_.clock().realTime - start;
  EXPECT_NEAR(took, SceneLoader::kFillSeconds, 2 * kFrame);
}

TEST_F(SceneLoaderTest, FramesWithoutTimeStillFinishTheLoad) {
  loader_->LoadScene("MainMenu");
  for (int i = 0; i <= SceneLoader::kMostFrames + 1 && ActiveName() == "Splash"; ++i) {
    engine_.Frame(0.0);
  }
  EXPECT_EQ(ActiveName(), "MainMenu");
}

TEST_F(SceneLoaderTest, ShowsThePercentage) {
  loader_->LoadScene("MainMenu");
  engine_.Frame(SceneLoader::kFillSeconds / 2);
  EXPECT_EQ(PercentText(), "50%");
  EXPECT_FLOAT_EQ(BarFill(), 0.5f);
}

TEST_F(SceneLoaderTest, ASceneThatCannotBeLoadedLeavesTheCurrentOneStanding) {
  struct Case {
    const char* scene;
    const char* error;
  };
  const Case cases[] = {
      {"Garage", "cannot load \"Garage\""},  // not a scene of the game
      {"Broken", "did not get \"Broken\""},  // refused while being built
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    engine::Log::ClearCapture();
    loader_->LoadScene(c.scene);
    RunUntilSceneChanges(60);
    EXPECT_EQ(ActiveName(), "Splash");
    EXPECT_TRUE(engine::Log::Saw(c.error, engine::LogLevel::Error));
    EXPECT_FALSE(loader_->isLoading());
    EXPECT_FALSE(ScreenShown());
  }
  // The loader is ready for a scene that exists.
  loader_->LoadScene("MainMenu");
  RunUntilSceneChanges();
  EXPECT_EQ(ActiveName(), "MainMenu");
}

TEST_F(SceneLoaderTest, ASecondRequestWhileLoadingIsRefused) {
  loader_->LoadScene("MainMenu");
  Frame();
  loader_->LoadScene("Broken");
  EXPECT_TRUE(engine::Log::Saw("already loading \"MainMenu\"", engine::LogLevel::Warning));
  RunUntilSceneChanges();
  EXPECT_EQ(ActiveName(), "MainMenu");
}

TEST_F(SceneLoaderTest, AnEmptyNameIsAnError) {
  loader_->LoadScene("");
  EXPECT_TRUE(engine::Log::Saw("without a name", engine::LogLevel::Error));
  EXPECT_FALSE(loader_->isLoading());
  EXPECT_EQ(Screen(), nullptr);
}

TEST_F(SceneLoaderTest, ALoaderSwitchedOffMidwayTakesItsScreenAway) {
  loader_->LoadScene("MainMenu");
  Frame();
  ASSERT_TRUE(engine_.Scenes().IsPrepared("MainMenu")) << "built behind the screen";
  loader_->gameObject().SetActive(false);
  EXPECT_FALSE(ScreenShown());
  EXPECT_FALSE(engine_.Scenes().IsPrepared("MainMenu")) << "its load will not come";
  engine_.RunFrames(60, kFrame);
  EXPECT_EQ(ActiveName(), "Splash");
}

TEST_F(SceneLoaderTest, ButtonsAndScriptsCallItByName) {
  const engine::Operation* operation = engine::TypeOf<SceneLoader>().FindOperation("LoadScene");
  ASSERT_NE(operation, nullptr);
  EXPECT_EQ(operation->argument, engine::ArgumentKind::String);
  operation->call(*loader_, std::string("MainMenu"));
  RunUntilSceneChanges();
  EXPECT_EQ(ActiveName(), "MainMenu");
}

}  // namespace
