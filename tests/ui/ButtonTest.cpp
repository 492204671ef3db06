/*
 * Plays pointer input against a button in a test scene and checks what reaches its listeners and
 * how its image is tinted. Build makes a LevelMenu that records the levels it is asked to start,
 * and a button whose persistent call passes it 3, so started gains one 3 for each click that
 * counts. Tests act mostly through driver_, then read started or the tint.
 */
#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Stands in for a menu whose buttons start levels by index.
class LevelMenu : public Behaviour {
 public:
  std::vector<int> started;
  void LevelSelect(int level) { started.push_back(level); }
  static void Reflect(TypeBuilder<LevelMenu>& builder) {
    builder.Op("LevelSelect", &LevelMenu::LevelSelect);
  }
};

class ButtonClicks : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Build();
  }
  // Some tests run this again after FreshScene, so it reassigns both pointers to the new scene's
  // objects. The new LevelMenu starts with an empty record.
  void Build() {
    menu_ = &scene().CreateObject("Menu").AddComponent<LevelMenu>();
    // Spans x 100 to 300 and y 100 to 180, so {150, 120} and {250, 170} are on it and {600, 600}
    // is off it.
    button_ = &Panel("Level3", {100, 100, 200, 80});
    Button& button = button_->AddComponent<Button>();
    button.onClick.AddPersistentCall(Ref<Component>(menu_),
                                     TypeOf<LevelMenu>().FindOperation("LevelSelect"), 3);
    // The label on the button takes the hit; the press finds the button above it.
    GameObject& label = Widget("Label", {10, 10, 100, 40}, button_);
    label.AddComponent<Text>().SetText("Level 3");
  }
  Button& button() { return *button_->GetComponent<Button>(); }

  LevelMenu* menu_ = nullptr;
  GameObject* button_ = nullptr;
};

// started is never cleared between the clicks, so the expected list grows by one 3 each time. The
// finger's point, {250, 170}, is right of the label, which ends at x 210 (100 + 10 + 100).
TEST_F(ButtonClicks, AClickAtTheButtonCallsItsOperationWithTheBoundArgument) {
  driver_.Click({150, 120});  // on the label
  EXPECT_EQ(menu_->started, (std::vector<int>{3}));
  driver_.ClickObject(*button_);
  EXPECT_EQ(menu_->started, (std::vector<int>{3, 3}));
  // A finger works the same way.
  driver_.Click({250, 170}, 0);
  EXPECT_EQ(menu_->started, (std::vector<int>{3, 3, 3}));
}

TEST_F(ButtonClicks, NothingHappensOnAButtonThePlayerCannotUse) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below capture nothing and get the button and the
    // fixture as arguments.
    void (*prepare)(GameObject& button, UiFixture& ui);
  };
  const std::vector<Case> cases = {
      {"inactive", [](GameObject& b, UiFixture&) { b.SetActive(false); }},
      {"not interactable",
       [](GameObject& b, UiFixture&) { b.GetComponent<Button>()->SetInteractable(false); }},
      {"component disabled",
       [](GameObject& b, UiFixture&) { b.GetComponent<Button>()->SetEnabled(false); }},
      {"covered by a later panel",
       [](GameObject&, UiFixture& ui) {
         ui.Panel("Cover", {0, 0, 500, 500});
       }},
      {"its canvas is hidden", [](GameObject& b, UiFixture&) { b.parent()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new scene, so an earlier case's change cannot be what stops the
    // click.
    FreshScene();
    Build();
    c.prepare(*button_, *this);
    driver_.Click({150, 120});
    EXPECT_TRUE(menu_->started.empty());
  }
}

TEST_F(ButtonClicks, ReleasingAwayFromTheButtonIsNoClick) {
  driver_.Press({150, 120});
  driver_.MoveTo({600, 600});
  driver_.Release({600, 600});
  EXPECT_TRUE(menu_->started.empty());
  // Wobbling within the button and letting go on it still clicks.
  driver_.Press({150, 120});
  driver_.MoveTo({170, 130});
  driver_.Release({170, 130});
  EXPECT_EQ(menu_->started, (std::vector<int>{3}));
}

TEST_F(ButtonClicks, ATapBetweenTwoFramesStillClicksOnce) {
  InputSystem& input = InputSystem::Install(engine_);
  // Both events arrive before a frame runs, so a button that only looked at the held state once a
  // frame would miss the tap.
  input.PointerDown(kMouseLeft, {150, 120});
  input.PointerUp(kMouseLeft, {150, 120});
  driver_.Frame();
  EXPECT_EQ(menu_->started, (std::vector<int>{3}));
  driver_.Frame();
  EXPECT_EQ(menu_->started, (std::vector<int>{3})) << "events are played in one frame only";
}

TEST_F(ButtonClicks, APressDoesNotOutliveItsScene) {
  driver_.Press({150, 120});
  FreshScene();
  Build();
  driver_.Release({150, 120});
  EXPECT_TRUE(menu_->started.empty()) << "the new scene's button saw no press";
  driver_.Click({150, 120});
  EXPECT_EQ(menu_->started, (std::vector<int>{3}));
}

TEST_F(ButtonClicks, ARightClickIsNoClick) {
  driver_.Click({150, 120}, kMouseRight);
  EXPECT_TRUE(menu_->started.empty());
}

TEST_F(ButtonClicks, AFailingListenerIsLoggedAndTheOthersStillRun) {
  int after = 0;
  // Added ahead of the counting listener, so after reaching 1 shows that the run went on past the
  // throw.
  button().onClick.AddListener([] { throw std::runtime_error("boom"); });
  button().onClick.AddListener([&after] { ++after; });
  driver_.Click({150, 120});
  EXPECT_EQ(after, 1);
  EXPECT_EQ(menu_->started, (std::vector<int>{3}));
  EXPECT_TRUE(Log::Saw("boom", LogLevel::Error));
}

TEST_F(ButtonClicks, TheButtonTintsItsImageForEachState) {
  // Held by reference so that each check sees the current tint. The steps must stay in order, as
  // each starts from the state the last one left.
  const Image& image = *button_->GetComponent<Image>();
  const ColorBlock& colors = button().colors();
  EXPECT_EQ(image.tint(), colors.normalColor);
  driver_.MoveTo({150, 120});
  EXPECT_EQ(image.tint(), colors.highlightedColor);
  driver_.Press({150, 120});
  EXPECT_EQ(image.tint(), colors.pressedColor);
  driver_.Release({150, 120});
  EXPECT_EQ(image.tint(), colors.selectedColor) << "a clicked button stays selected";
  // A click elsewhere takes the selection away, which brings back the normal tint.
  driver_.Click({700, 700});
  EXPECT_EQ(image.tint(), colors.normalColor);
  button().SetInteractable(false);
  EXPECT_EQ(image.tint(), colors.disabledColor);
  // The game's own colour is kept under the tint.
  button_->GetComponent<Image>()->SetColor(Color::Red());
  EXPECT_EQ(image.drawColor(), Color::Red() * colors.disabledColor);
}

}  // namespace
}  // namespace engine::testing
