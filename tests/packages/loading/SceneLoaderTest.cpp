#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "packages/loading/SceneLoader.h"

namespace {

using loading::SceneLoader;

constexpr double kFrame = 1.0 / 60.0;

constexpr const char* kBrokenFile = R"({"objects": [
  {"name": "Title"},
  {"name": "Showroom", "components": [{"type": "Turntable"}]}]})";

// What each drawn frame shows: the loading screen's percentage while it is up, otherwise the
// name of the scene.
class Pictures : public engine::EngineSystem {
 public:
  void Draw(engine::Scene& scene) override {
    const engine::GameObject* screen = scene.Find("LoadingScreen");
    if (screen == nullptr || !screen->activeInHierarchy()) {
      seen.push_back(scene.name());
      return;
    }
    seen.push_back(
        scene.Find("LoadingScreen/Background/Percent")->GetComponent<engine::Text>()->text());
  }
  std::vector<std::string> seen;
};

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
    // A scene file its author got wrong: the component on its second object does not exist.
    engine_.Scenes().RegisterBuilder("Broken", [](engine::Scene& scene) {
      engine::SceneFile::Build(scene, engine::SceneFile::Parse(kBrokenFile, "Broken.json"),
                               "Broken.json");
    });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Splash"));
    loader_ = engine_.ActiveScene()->FindComponent<SceneLoader>();
    ASSERT_NE(loader_, nullptr);
    pictures_ = &engine_.AddSystem(std::make_unique<Pictures>());
  }
  // The splash afresh, nothing drawn yet.
  void Reopen() {
    ASSERT_TRUE(engine_.Scenes().LoadNow("Splash"));
    loader_ = engine_.ActiveScene()->FindComponent<SceneLoader>();
    pictures_->seen.clear();
  }
  // The pictures of `frames` frames.
  std::vector<std::string> Watch(int frames, double frame = kFrame) {
    pictures_->seen.clear();
    for (int i = 0; i < frames; ++i) engine_.Frame(frame);
    return pictures_->seen;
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
  Pictures* pictures_ = nullptr;
};

// What the player sees frame by frame: the screen as it comes up, then its bar full once the
// scene is built behind it, then the new scene, built once and woken once.
TEST_F(SceneLoaderTest, EachPictureShowsHowFarTheLoadIsAndTheSceneComesOnceTheBarIsFull) {
  struct Case {
    const char* what;
    bool ahead;
    std::vector<std::string> pictures;
  };
  const Case cases[] = {
      {"built behind the screen", false, {"0%", "100%", "Garage", "Garage"}},
      {"built ahead", true, {"100%", "Garage", "Garage", "Garage"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reopen();
    int builds = 0;
    engine_.Scenes().RegisterBuilder("Garage", [&builds](engine::Scene& scene) {
      ++builds;
      scene.CreateObject("Showroom");
    });
    if (c.ahead) {
      loader_->BuildAhead("Garage");
      Frame();
      ASSERT_EQ(builds, 1);
    }
    const uint64_t loads = engine_.Scenes().LoadCount();
    loader_->LoadScene("Garage");
    EXPECT_TRUE(ScreenShown());
    EXPECT_EQ(BarFill(), c.ahead ? 1.0f : 0.0f);
    EXPECT_EQ(Watch(4), c.pictures);
    EXPECT_NE(engine_.ActiveScene()->Find("Showroom"), nullptr);
    EXPECT_EQ(Screen(), nullptr);
    engine_.RunFrames(10, kFrame);
    EXPECT_EQ(builds, 1) << "built once";
    EXPECT_EQ(engine_.Scenes().LoadCount(), loads + 1) << "switched once";
    EXPECT_FALSE(engine::Log::Saw("", engine::LogLevel::Warning));
  }
}

// The scene is built once, behind the screen, with the old scene still playing; the load with
// the bar full only wakes it.
TEST_F(SceneLoaderTest, TheSceneIsBuiltBehindTheScreenWhileTheOldOnePlays) {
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
  EXPECT_EQ(builtAt[0], 0.0f);
  EXPECT_NE(engine_.ActiveScene()->Find("Showroom"), nullptr);
}

// A splash builds the next scene during its wait: a frame after asking, so that its own first
// picture is not held up, and without disturbing the scene that waits.
TEST_F(SceneLoaderTest, ASceneBuiltAheadWaitsAsleepForItsLoad) {
  std::vector<std::string> built;
  engine_.Scenes().RegisterBuilder("Garage", [&built](engine::Scene& scene) {
    built.push_back("Garage");
    scene.CreateObject("Showroom");
  });
  engine_.Scenes().RegisterBuilder("Menu", [&built](engine::Scene& scene) {
    built.push_back("Menu");
    scene.CreateObject("Title");
  });
  loader_->BuildAhead("Garage");
  EXPECT_TRUE(built.empty()) << "not in the frame of the call";
  Frame();
  EXPECT_EQ(built, std::vector<std::string>{"Garage"});
  EXPECT_TRUE(engine_.Scenes().IsPrepared("Garage"));
  engine_.RunFrames(30, kFrame);
  EXPECT_EQ(ActiveName(), "Splash");
  EXPECT_FALSE(ScreenShown());
  EXPECT_FALSE(loader_->isLoading());
  EXPECT_EQ(engine_.ActiveScene()->Find("Showroom"), nullptr);

  // Asked for another scene after all, the loader builds that one and lets the first go.
  loader_->LoadScene("Menu");
  EXPECT_EQ(BarFill(), 0.0f);
  RunUntilSceneChanges();
  EXPECT_EQ(ActiveName(), "Menu");
  EXPECT_EQ(built, (std::vector<std::string>{"Garage", "Menu"}));
  EXPECT_FALSE(engine_.Scenes().IsPrepared("Garage"));
}

// A load asked for before the building ahead came round builds its scene once, itself.
TEST_F(SceneLoaderTest, ALoadAskedForAtOnceBuildsItsSceneOnce) {
  int builds = 0;
  engine_.Scenes().RegisterBuilder("Garage", [&builds](engine::Scene&) { ++builds; });
  loader_->BuildAhead("Garage");
  loader_->LoadScene("Garage");
  RunUntilSceneChanges();
  EXPECT_EQ(ActiveName(), "Garage");
  EXPECT_EQ(builds, 1);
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

// The load is counted in frames, not in time: a paused game, frames without time and a long
// frame all show the same pictures.
TEST_F(SceneLoaderTest, TheLoadTakesTheSameFramesWhateverTheClock) {
  struct Case {
    const char* what;
    float timeScale;
    double frame;
  };
  const Case cases[] = {
      {"paused", 0.0f, kFrame}, {"frames without time", 1.0f, 0.0}, {"a long frame", 1.0f, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reopen();
    engine::Time::SetTimeScale(c.timeScale);
    loader_->LoadScene("MainMenu");
    EXPECT_EQ(Watch(3, c.frame), (std::vector<std::string>{"0%", "100%", "MainMenu"}));
  }
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(SceneLoaderTest, ASceneThatCannotBeLoadedLeavesTheCurrentOneStanding) {
  struct Case {
    const char* scene;
    const char* error;
  };
  const Case cases[] = {
      {"Garage", "cannot load \"Garage\""},  // not a scene of the game
      // Refused while being built, saying where in which file.
      {"Broken", "Broken.json: /objects/1/components/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    engine::Log::ClearCapture();
    loader_->LoadScene(c.scene);
    RunUntilSceneChanges(60);
    EXPECT_EQ(ActiveName(), "Splash");
    EXPECT_TRUE(engine::Log::Saw(c.error, engine::LogLevel::Error));
    EXPECT_EQ(engine_.ActiveScene()->Find("Title"), nullptr) << "nothing of it is left";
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

TEST_F(SceneLoaderTest, ALoaderSwitchedOffBeforeItAsksForTheSceneTakesItsScreenAway) {
  loader_->BuildAhead("MainMenu");
  Frame();
  loader_->LoadScene("MainMenu");
  ASSERT_TRUE(engine_.Scenes().IsPrepared("MainMenu"));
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
