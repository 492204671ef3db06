#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/lib/CommandLine.h"
#include "app/lib/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/platform/FontAtlas.h"
#include "engine/platform/TextLayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiLayout.h"
#include "game/core/Selections.h"
#include "game/rules/TeachingPrompt.h"
#include "game/school/ResultPanels.h"
#include "tests/app/lib/ShippedGame.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Rect;

constexpr double kFrame = 1.0 / 60.0;

struct Window {
  const char* name;
  int width;
  int height;
};

void PrintTo(const Window& window, std::ostream* out) {
  *out << window.name << " " << window.width << "x" << window.height;
}

// The shipped level's interface while driving, at one window shape: what the player reads must
// never lie over what the player presses, and everything must be on screen.
class LevelLayout : public ShippedGame<::testing::TestWithParam<Window>> {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(GetParam().width, GetParam().height);
    ShippedGame::SetUp();
  }
  void TearDown() override {
    ShippedGame::TearDown();
    engine::Screen::SetResolution(1920, 1080);
  }

  // A level past the tutorial, with the driving controls and every read-out showing.
  void OpenDriving(int level) {
    game::MainMenuSelections::LevelNo = level;
    ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
    engine_.RunFrames(2, kFrame);
    for (const char* path : {"Canvas/Controls", "Canvas/Hud/Turn"}) Object(path).SetActive(true);
    Object("Canvas/EngineStart").SetActive(false);
    engine_.RunFrames(1, kFrame);
  }
  GameObject& Object(const std::string& path) {
    GameObject* object = engine_.ActiveScene()->Find(path);
    if (object == nullptr) throw std::runtime_error("no object \"" + path + "\"");
    return *object;
  }
  // Opens lesson `level` (0-5) and gives the verdict strips of its checks and of the lights.
  std::vector<GameObject*> OpenLessonVerdicts(int level) {
    game::MainMenuSelections::LevelNo = level;
    if (!engine_.Scenes().LoadNow("GamePlay")) throw std::runtime_error("no GamePlay scene");
    engine_.RunFrames(2, kFrame);
    std::vector<GameObject*> verdicts;
    for (game::TeachingPrompt* check :
         engine_.ActiveScene()->FindComponents<game::TeachingPrompt>(true)) {
      // Other lessons' checks wait in their own, hidden levels.
      if (!check->Prompt().parent()->activeInHierarchy()) continue;
      for (const auto& sibling : check->Prompt().parent()->Children()) {
        if (sibling.get() != &check->Prompt()) verdicts.push_back(sibling.get());
      }
    }
    for (const auto& light : Object("Canvas/LightVerdicts").Children()) {
      verdicts.push_back(light.get());
    }
    return verdicts;
  }
  Rect ScreenRectOf(const std::string& path) {
    return Object(path).GetComponent<engine::RectTransform>()->ScreenRect();
  }
};

std::string Describe(const Rect& r) {
  return "[" + std::to_string(int(r.xMin())) + ".." + std::to_string(int(r.xMax())) + "] x [" +
         std::to_string(int(r.yMin())) + ".." + std::to_string(int(r.yMax())) + "]";
}

TEST_P(LevelLayout, ReadOutsStayClearOfTheControlsAndOnScreen) {
  OpenDriving(2);
  const std::vector<std::string> readOuts = {"Canvas/Hud/Minimap", "Canvas/Hud/Speedometer",
                                             "Canvas/Hud/Turn"};
  const std::vector<std::string> controls = {"Canvas/Controls/Arrows/SteerLeft",
                                             "Canvas/Controls/Arrows/SteerRight",
                                             "Canvas/Controls/Pedals/Gas",
                                             "Canvas/Controls/Pedals/Brake",
                                             "Canvas/Controls/Dashboard/LeftIndicator",
                                             "Canvas/Controls/Dashboard/RightIndicator"};
  const Rect screen(0, 0, float(GetParam().width), float(GetParam().height));
  for (const std::string& readOut : readOuts) {
    const Rect shown = ScreenRectOf(readOut);
    EXPECT_TRUE(screen.Encloses(shown))
        << readOut << " at " << Describe(shown) << " leaves the screen";
    for (const std::string& control : controls) {
      const Rect pressed = ScreenRectOf(control);
      EXPECT_FALSE(shown.Overlaps(pressed)) << readOut << " at " << Describe(shown) << " covers "
                                            << control << " at " << Describe(pressed);
    }
  }
}

// A teaching prompt slows the game down while it shows, so it must leave the player the car,
// the road in front of it and every control in view: it sits in the upper part of the screen,
// under the dashboard's buttons and the tutorial's notes.
TEST_P(LevelLayout, TeachingPromptsLeaveTheCarTheRoadAndTheControlsInView) {
  OpenDriving(0);
  for (int i = 0; i < 5; ++i) {
    Object("Canvas/Tutorial/Notes/Note" + std::to_string(i)).SetActive(true);
  }
  const std::vector<std::string> prompts = {"Levels/Level0/StopSign8/Screen/Prompt",
                                            "Levels/Level0/Indicator14/Screen/Prompt",
                                            "Levels/Level0/Zebra15/Screen/Prompt"};
  for (const std::string& prompt : prompts) Object(prompt).SetActive(true);
  engine_.RunFrames(1, kFrame);
  const std::vector<std::string> kept = {"Canvas/Controls/Arrows/SteerLeft",
                                         "Canvas/Controls/Arrows/SteerRight",
                                         "Canvas/Controls/Pedals/Gas",
                                         "Canvas/Controls/Pedals/Brake",
                                         "Canvas/Controls/Pedals/Handbrake",
                                         "Canvas/Controls/Dashboard/LeftIndicator",
                                         "Canvas/Controls/Dashboard/Seatbelt",
                                         "Canvas/Controls/Dashboard/RightIndicator",
                                         "Canvas/Controls/Pause",
                                         "Canvas/Controls/View",
                                         "Canvas/Controls/Health",
                                         "Canvas/Hud/Minimap",
                                         "Canvas/Hud/Speedometer",
                                         "Canvas/Tutorial/Notes/Note0",
                                         "Canvas/Tutorial/Notes/Note1",
                                         "Canvas/Tutorial/Notes/Note2",
                                         "Canvas/Tutorial/Notes/Note3",
                                         "Canvas/Tutorial/Notes/Note4"};
  const float width = float(GetParam().width);
  const float height = float(GetParam().height);
  for (const std::string& prompt : prompts) {
    const Rect card = ScreenRectOf(prompt);
    EXPECT_TRUE(card.xMin() >= 0 && card.xMax() <= width && card.yMax() <= height)
        << prompt << " at " << Describe(card) << " leaves the screen";
    // The chase camera puts the car in the middle of the screen's lower half and the road ahead
    // just above the middle: the card ends well above both.
    EXPECT_GE(card.yMin(), 0.58f * height) << prompt << " at " << Describe(card);
    for (const std::string& other : kept) {
      const Rect seen = ScreenRectOf(other);
      EXPECT_FALSE(card.Overlaps(seen))
          << prompt << " at " << Describe(card) << " covers " << other << " at " << Describe(seen);
    }
  }
  // One prompt shows at a time. Its button takes the pointer while driving; paused, the pause
  // panel lies over it, so the panel's buttons (and Escape's Resume) are the ones pressed.
  for (const std::string& prompt : prompts) Object(prompt).SetActive(false);
  for (const std::string& prompt : prompts) {
    Object(prompt).SetActive(true);
    engine_.RunFrames(1, kFrame);
    EXPECT_TRUE(engine::EventSystem::Reachable(Object(prompt + "/Button"))) << prompt;
    Object("Canvas/PausePanel").SetActive(true);
    engine_.RunFrames(1, kFrame);
    EXPECT_TRUE(engine::EventSystem::Reachable(Object("Canvas/PausePanel/Card/Resume"))) << prompt;
    EXPECT_FALSE(engine::EventSystem::Reachable(Object(prompt + "/Button"))) << prompt;
    Object("Canvas/PausePanel").SetActive(false);
    Object(prompt).SetActive(false);
  }
}

// The first lesson's step buttons (start the vehicle, fasten the belt) must leave the car and
// the road ahead in view, and stay clear of every control, read-out, note and prompt.
TEST_P(LevelLayout, TutorialStepButtonsLeaveTheCarAndTheRoadInView) {
  game::MainMenuSelections::LevelNo = 0;
  ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
  engine_.RunFrames(2, kFrame);
  for (const char* path :
       {"Canvas/Controls", "Canvas/LightPanel", "Levels/Level0/StopSign8/Screen/Prompt"}) {
    Object(path).SetActive(true);
  }
  const std::vector<std::string> steps = {"Canvas/Tutorial/Steps/Step0",
                                          "Canvas/Tutorial/Steps/Step1"};
  const std::vector<std::string> kept = {
      "Canvas/Controls/Arrows/SteerLeft", "Canvas/Controls/Arrows/SteerRight",
      "Canvas/Controls/Pedals/Gas", "Canvas/Controls/Pedals/Brake",
      "Canvas/Controls/Pedals/Handbrake", "Canvas/Controls/Dashboard/LeftIndicator",
      "Canvas/Controls/Dashboard/Seatbelt", "Canvas/Controls/Dashboard/RightIndicator",
      "Canvas/Controls/Pause", "Canvas/Controls/View", "Canvas/Controls/Health",
      "Canvas/Hud/Minimap", "Canvas/Hud/Speedometer", "Canvas/LightPanel",
      "Canvas/Tutorial/Notes/Note0",
      // A check's prompt may come before the belt is on.
      "Levels/Level0/StopSign8/Screen/Prompt"};
  const float width = float(GetParam().width);
  const float height = float(GetParam().height);
  const Rect screen(0, 0, width, height);
  for (const std::string& step : steps) {
    Object(step).SetActive(true);
    engine_.RunFrames(1, kFrame);
    const Rect button = ScreenRectOf(step);
    EXPECT_TRUE(screen.Encloses(button))
        << step << " at " << Describe(button) << " leaves the screen";
    // The chase camera shows the car in the middle of the screen's lower half and the road
    // ahead just above the middle.
    const Rect carAndRoad(0.3f * width, 0.2f * height, 0.4f * width, 0.42f * height);
    EXPECT_FALSE(button.Overlaps(carAndRoad))
        << step << " at " << Describe(button) << " covers the car or the road ahead";
    for (const std::string& other : kept) {
      const Rect seen = ScreenRectOf(other);
      EXPECT_FALSE(button.Overlaps(seen))
          << step << " at " << Describe(button) << " covers " << other << " at " << Describe(seen);
    }
    EXPECT_TRUE(engine::EventSystem::Reachable(Object(step))) << step;
    Object(step).SetActive(false);
  }
}

// The first lesson drives with its own control set while the usual one stays on screen, only
// switched off: each of its buttons must lie exactly over the usual button it stands for and
// draw nothing, or the player sees two of every pedal and arrow.
TEST_P(LevelLayout, TheTutorialsControlsLieUnseenOverTheUsualOnes) {
  game::MainMenuSelections::LevelNo = 0;
  ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
  engine_.RunFrames(2, kFrame);
  Object("Canvas/Tutorial/TutorialControls").SetActive(true);
  engine_.RunFrames(1, kFrame);
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"Gas", "Pedals/Gas"},
      {"Brake", "Pedals/Brake"},
      {"SteerLeft", "Arrows/SteerLeft"},
      {"SteerRight", "Arrows/SteerRight"}};
  for (const auto& [tutorial, usual] : pairs) {
    const std::string path = "Canvas/Tutorial/TutorialControls/" + tutorial;
    const Rect over = ScreenRectOf(path);
    const Rect under = ScreenRectOf("Canvas/Controls/" + usual);
    EXPECT_TRUE(over.Encloses(under) && under.Encloses(over))
        << tutorial << " at " << Describe(over) << ", the usual one at " << Describe(under);
    EXPECT_EQ(Object(path).GetComponent<engine::Image>()->color().a, 0.0f) << tutorial;
    EXPECT_TRUE(Object(path).GetComponentsInChildren<engine::Text>().empty()) << tutorial;
    EXPECT_TRUE(engine::EventSystem::Reachable(Object(path))) << tutorial;
  }
}

// The belt's verdict comes while the first lesson's notes are up: it covers a note whole, as
// if it took the note's place for a moment, or keeps clear of it, never half over its text.
TEST_P(LevelLayout, TheBeltsVerdictCoversANoteWholeOrNotAtAll) {
  game::MainMenuSelections::LevelNo = 0;
  ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
  engine_.RunFrames(2, kFrame);
  for (const char* verdict : {"Canvas/Verdicts/SeatbeltReward", "Canvas/Verdicts/SeatbeltFine"}) {
    Object(verdict).SetActive(true);
    engine_.RunFrames(1, kFrame);
    const Rect shown = ScreenRectOf(verdict);
    for (int i = 0; i < 5; ++i) {
      const std::string note = "Canvas/Tutorial/Notes/Note" + std::to_string(i);
      const Rect under = ScreenRectOf(note);
      EXPECT_TRUE(!shown.Overlaps(under) || shown.Encloses(under))
          << verdict << " at " << Describe(shown) << " lies half over " << note << " at "
          << Describe(under);
    }
    Object(verdict).SetActive(false);
  }
}

// A check's verdict often comes while its own prompt is still up: the verdict must leave the
// prompt's card readable, in every lesson.
TEST_P(LevelLayout, AChecksVerdictLeavesItsPromptReadable) {
  game::MainMenuSelections::LevelNo = 1;
  ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
  engine_.RunFrames(2, kFrame);
  const auto checks = engine_.ActiveScene()->FindComponents<game::TeachingPrompt>(true);
  ASSERT_FALSE(checks.empty());
  for (game::TeachingPrompt* check : checks) {
    GameObject& prompt = check->Prompt();
    const Rect card = prompt.GetComponent<engine::RectTransform>()->ScreenRect();
    for (const auto& sibling : prompt.parent()->Children()) {
      if (sibling.get() == &prompt) continue;
      const auto* placed = sibling->GetComponent<engine::RectTransform>();
      if (placed == nullptr) continue;
      const Rect verdict = placed->ScreenRect();
      EXPECT_FALSE(verdict.Overlaps(card))
          << check->gameObject().Name() << "'s " << sibling->Name() << " at " << Describe(verdict)
          << " lies over its prompt at " << Describe(card);
    }
  }
}

// A verdict is read at a glance while driving: each strip says its judgement and its coins on one
// line at every window shape, in every lesson.
TEST_P(LevelLayout, EveryVerdictReadsOnOneLine) {
  engine::FontAtlas font(engine::FontAtlas::DefaultFontPath());
  for (int level = 0; level < 6; ++level) {
    const std::vector<GameObject*> verdicts = OpenLessonVerdicts(level);
    ASSERT_GE(verdicts.size(), 3u) << "lesson " << level + 1;
    for (GameObject* verdict : verdicts) verdict->SetActive(true);
    int laidOut = 0;
    for (const engine::UiDrawItem& item :
         engine::UiLayout::CollectDrawList(*engine_.ActiveScene())) {
      if (item.kind != engine::UiDrawKind::Text || item.source == nullptr) continue;
      const GameObject* strip = item.source->parent();
      if (std::find(verdicts.begin(), verdicts.end(), strip) == verdicts.end()) continue;
      ++laidOut;
      const engine::TextLayout layout(font.Face(static_cast<int>(std::lround(item.fontSize))),
                                      item.text, item.rect, item.alignment);
      EXPECT_EQ(layout.LineCount(), 1u)
          << "lesson " << level + 1 << ": \"" << item.text << "\" in " << Describe(item.rect);
    }
    EXPECT_EQ(laidOut, static_cast<int>(verdicts.size())) << "lesson " << level + 1;
    for (GameObject* verdict : verdicts) verdict->SetActive(false);
  }
}

// Verdicts come while the car is on the move, often in a turn: they stack above the car, which
// the chase camera puts just below the middle of the screen, and never cover it.
TEST_P(LevelLayout, VerdictsLeaveTheCarInView) {
  const float height = float(GetParam().height);
  for (int level = 0; level < 6; ++level) {
    const std::vector<GameObject*> verdicts = OpenLessonVerdicts(level);
    for (GameObject* verdict : verdicts) {
      const Rect strip = verdict->GetComponent<engine::RectTransform>()->ScreenRect();
      EXPECT_GE(strip.yMin(), 0.5f * height)
          << "lesson " << level + 1 << ": " << verdict->Name() << " at " << Describe(strip);
    }
  }
}

// Each level's quote on its result panels reads whole inside its own box: two lines at most,
// clear of the title above and the figures or the buttons below.
TEST_P(LevelLayout, EveryQuoteFitsItsBoxOnTheResultPanels) {
  engine::FontAtlas font(engine::FontAtlas::DefaultFontPath());
  game::MainMenuSelections::LevelNo = 0;
  ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
  engine_.RunFrames(2, kFrame);
  struct Panel {
    const char* path;
    std::vector<std::string> quotes;
    engine::Text* text;
  };
  auto* complete = Object("Canvas/CompletePanel").GetComponent<game::CompletePanel>();
  auto* fail = Object("Canvas/FailPanel").GetComponent<game::FailPanel>();
  ASSERT_TRUE(complete != nullptr && fail != nullptr);
  std::vector<Panel> panels = {{"Canvas/CompletePanel", {}, complete->QouteText.TryGet()},
                               {"Canvas/FailPanel", {}, fail->QouteText.TryGet()}};
  for (int i = 0; i < complete->Qoute.Count(); ++i) panels[0].quotes.push_back(complete->Qoute[i]);
  for (int i = 0; i < fail->Qoute.Count(); ++i) panels[1].quotes.push_back(fail->Qoute[i]);
  for (Panel& panel : panels) {
    ASSERT_NE(panel.text, nullptr) << panel.path;
    ASSERT_EQ(panel.quotes.size(), 6u) << panel.path;
    Object(panel.path).SetActive(true);
    for (const std::string& quote : panel.quotes) {
      panel.text->SetText(quote);
      bool found = false;
      for (const engine::UiDrawItem& item :
           engine::UiLayout::CollectDrawList(*engine_.ActiveScene())) {
        if (item.source != &panel.text->gameObject()) continue;
        found = true;
        engine::FontFace& face = font.Face(static_cast<int>(std::lround(item.fontSize)));
        const engine::TextLayout layout(face, item.text, item.rect, item.alignment);
        EXPECT_LE(layout.LineCount(), 2u) << panel.path << ": \"" << quote << "\"";
        EXPECT_LE(float(layout.LineCount()) * face.LineHeight(), item.rect.height + 0.5f)
            << panel.path << ": \"" << quote << "\" in " << Describe(item.rect);
      }
      EXPECT_TRUE(found) << panel.path;
    }
    Object(panel.path).SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, LevelLayout,
                         ::testing::Values(Window{"Wide", 1280, 720}, Window{"Full", 1920, 1080},
                                           Window{"Square", 1024, 768},
                                           Window{"Cinema", 2560, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
