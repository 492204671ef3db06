/*
 * Runs the house ads inside a real engine with small test scenes, and checks what the player would
 * see as well as what was recorded. Calls go through the active scene's ads component; the
 * resulting state is read from AdsSystem, the visible panels from the HouseAds objects in the
 * scene, and the sequence of calls from CallLog. Banners and the interstitial card belong to no
 * single scene, so several tests change scenes half way. A scene must be loaded before the
 * component can be used, and frames must be run before anything that depends on time, input or
 * layout is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiLayout.h"
#include "packages/ads/AdsDisabled.h"
#include "packages/ads/AdsManager.h"
#include "packages/ads/AdsSystem.h"
#include "packages/ads/CallLog.h"

namespace {

using ads::AdsManager;
using ads::CallLog;
using ads::Slot;
using Calls = std::vector<std::string>;

// A fixed step of one sixtieth of a second makes timings independent of the speed of the machine
// running the tests.
constexpr double kFrame = 1.0 / 60.0;

// Two scenes that each hold an ads component, as the game's scenes do, and one without.
class AdsManagerTest : public ::testing::Test {
 protected:
  // The log, the switch and the call record are reached through static functions and not through
  // the engine, so they are reset here to keep one test's leftovers out of the next.
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    ads::SetAdsDisabled(false);
    CallLog::Clear();
    // The builder runs when a scene is loaded, so each loaded scene gets an ads component of its
    // own.
    auto withAds = [](engine::Scene& scene) {
      scene.CreateObject("Ads").AddComponent<AdsManager>();
    };
    engine_.Scenes().RegisterBuilder("MainMenu", withAds);
    engine_.Scenes().RegisterBuilder("GamePlay", withAds);
    engine_.Scenes().RegisterBuilder("Bare", [](engine::Scene&) {});
  }
  // Echo is turned back on and the switch cleared, because tests outside this fixture may run
  // later in the same process.
  void TearDown() override {
    ads::SetAdsDisabled(false);
    CallLog::Clear();
    engine::Log::SetEcho(true);
  }

  // Changes scene the way a running game does: the request is made, one frame passes, and only
  // then is the new scene expected to be active. A failed assertion leaves this helper only, not
  // the test that called it.
  void Load(const std::string& name) {
    ASSERT_TRUE(engine_.Scenes().LoadScene(name));
    Frames(1);
    ASSERT_EQ(engine_.ActiveScene()->name(), name);
  }
  void Frames(int count) { engine_.RunFrames(count, kFrame); }

  // The game's way of calling: ask for the component at each call, skip without one.
  static AdsManager& Ads() {
    AdsManager* ads = AdsManager::Find();
    // There is no reference to return without a component, so the exception ends the test at this
    // point instead of letting it carry on.
    if (ads == nullptr) throw std::runtime_error("no ads component");
    return *ads;
  }

  // The house panel objects of the active scene.
  bool Shown(const char* panel) const {
    // A panel that has not been created counts as hidden, just like one that exists but is
    // inactive, so a false result does not tell the two apart.
    const engine::GameObject* object =
        engine_.ActiveScene()->Find(std::string("HouseAds/") + panel);
    return object != nullptr && object->activeInHierarchy();
  }

  // GoogleTest constructs a new fixture for each test, so scenes and registered builders start
  // afresh; the engine is destroyed after TearDown has run.
  engine::Engine engine_;
};

TEST_F(AdsManagerTest, ScriptedLevelStartLogsEveryCallInOrder) {
  ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
  // The menu opens with the top banner; choosing a level hides it and 3 s later asks for the
  // interstitial and two banners before the level scene loads.
  Ads().ShowBannerTop();
  Frames(10);
  Ads().HideAllBanners();
  // Three seconds are played out in frames of one sixtieth, about 180 of them, and none of them
  // may add an entry to the log.
  engine_.RunFor(3.0, kFrame);
  Ads().ShowInterstitial();
  Ads().ShowBannerTopLeft();
  Ads().ShowRectangleBannerTopRight();
  Load("GamePlay");
  // The level's start-up, then pause and resume.
  Ads().HideAllBanners();
  Ads().ShowBannerTopLeft();
  Ads().ShowRectangleBannerBottomLeft();
  Frames(5);
  Ads().HideBannerTopLeft();
  Ads().HideBannerBottomLeft();

  // The record runs on through the scene change, with calls made on the menu's component followed
  // by those made on the level's.
  EXPECT_EQ(CallLog::Calls(),
            (Calls{"ShowBannerTop", "HideAllBanners", "ShowInterstitial", "ShowBannerTopLeft",
                   "ShowRectangleBannerTopRight", "HideAllBanners", "ShowBannerTopLeft",
                   "ShowRectangleBannerBottomLeft", "HideBannerTopLeft", "HideBannerBottomLeft"}));
  // Last returns the newest entries, oldest of them first. Asking for 50 when only 10 exist gives
  // those 10.
  EXPECT_EQ(CallLog::Last(2), (Calls{"HideBannerTopLeft", "HideBannerBottomLeft"}));
  EXPECT_EQ(CallLog::Last(50).size(), CallLog::Calls().size());
}

TEST_F(AdsManagerTest, EachOperationFillsItsSlotWithAHousePanel) {
  struct Case {
    const char* operation;
    Slot slot;
    ads::BannerShape shape;
    const char* panel;
  };
  // TopRight appears twice, as a strip and as a rectangle, because the shape belongs to the banner
  // and not to the slot.
  const Case cases[] = {
      {"ShowBannerTop", Slot::Top, ads::BannerShape::Strip, "Top"},
      {"ShowBannerTopLeft", Slot::TopLeft, ads::BannerShape::Strip, "TopLeft"},
      {"ShowBannerTopRight", Slot::TopRight, ads::BannerShape::Strip, "TopRight"},
      {"ShowRectangleBannerBottomLeft", Slot::BottomLeft, ads::BannerShape::Rectangle,
       "BottomLeft"},
      {"ShowRectangleBannerTopRight", Slot::TopRight, ads::BannerShape::Rectangle, "TopRight"},
  };
  ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
  const engine::TypeInfo& type = engine::TypeOf<AdsManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Called by name, as a button or a delayed call would.
    const engine::Operation* operation = type.FindOperation(c.operation);
    // The lookup is by text, so renaming an operation without its registered name ends here,
    // before the null pointer is used.
    ASSERT_NE(operation, nullptr);
    operation->call(Ads(), {});
    // The shape comes from the state held by AdsSystem while visibility comes from the scene, so
    // the two are checked against each other.
    const auto& banner = ads::AdsSystem::Find()->state().At(c.slot);
    ASSERT_TRUE(banner.has_value());
    EXPECT_EQ(banner->shape, c.shape);
    EXPECT_TRUE(Shown(c.panel));
    const auto* tip = engine_.ActiveScene()->Find(std::string("HouseAds/") + c.panel + "/Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->GetComponent<engine::Text>()->text().empty());
    // Empties the slot again so that the next case cannot pass on a panel left over from this one.
    Ads().HideAllBanners();
    EXPECT_FALSE(Shown(c.panel));
  }
}

TEST_F(AdsManagerTest, HidesClearOnlyTheirOwnCorner) {
  ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
  Ads().ShowBannerTop();
  Ads().ShowBannerTopLeft();
  Ads().ShowRectangleBannerTopRight();
  Ads().ShowRectangleBannerBottomLeft();

  Ads().HideBannerTopLeft();
  EXPECT_FALSE(Shown("TopLeft"));
  EXPECT_TRUE(Shown("Top"));
  EXPECT_TRUE(Shown("TopRight"));
  EXPECT_TRUE(Shown("BottomLeft"));

  // The settings panel swaps the bottom-left rectangle for the top-right banner and back.
  Ads().HideBannerBottomLeft();
  Ads().ShowBannerTopRight();
  EXPECT_FALSE(Shown("BottomLeft"));
  // The rectangle put there earlier was not hidden first: showing a banner in an occupied slot
  // replaces what it held.
  EXPECT_EQ(ads::AdsSystem::Find()->state().At(Slot::TopRight)->shape, ads::BannerShape::Strip);
  Ads().ShowRectangleBannerBottomLeft();
  Ads().HideBannerTopRight();
  EXPECT_TRUE(Shown("BottomLeft"));
  EXPECT_FALSE(Shown("TopRight"));
  // The strip at the top was not touched by any of these calls and must have outlasted them.
  EXPECT_TRUE(Shown("Top"));

  // A rectangle is larger than a strip banner.
  const auto* bottomLeft = engine_.ActiveScene()->Find("HouseAds/BottomLeft");
  const auto* top = engine_.ActiveScene()->Find("HouseAds/Top");
  EXPECT_GT(bottomLeft->GetComponent<engine::RectTransform>()->sizeDelta().y,
            top->GetComponent<engine::RectTransform>()->sizeDelta().y);
}

// Hiding must not create the HouseAds root just to have something to hide, yet the call is still
// recorded.
TEST_F(AdsManagerTest, NoPanelObjectUntilSomethingIsShown) {
  ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
  Ads().HideAllBanners();
  Frames(3);
  EXPECT_EQ(engine_.ActiveScene()->Find("HouseAds"), nullptr);
  EXPECT_EQ(CallLog::Calls(), (Calls{"HideAllBanners"}));
}

// The banner is shown through the menu's component and hidden through the level's, which works
// only if the state outlives the component that asked for it.
TEST_F(AdsManagerTest, BannersStayUpAcrossASceneChange) {
  ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
  Ads().ShowBannerTopLeft();
  Load("GamePlay");
  EXPECT_TRUE(Shown("TopLeft"));
  Ads().HideAllBanners();
  EXPECT_FALSE(Shown("TopLeft"));
}

TEST_F(AdsManagerTest, TheTipCardStaysAboveASceneChangeAndClosesItselfInRealTime) {
  ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
  Ads().ShowInterstitial();
  EXPECT_TRUE(Shown("Interstitial"));
  Load("GamePlay");
  EXPECT_TRUE(Shown("Interstitial"));
  // Looked up after the scene change, so that the pointer belongs to an object of the scene that
  // is now active.
  const auto* countdown = engine_.ActiveScene()->Find("HouseAds/Interstitial/Countdown/Text");
  ASSERT_NE(countdown, nullptr);
  // The seconds are rounded up: with a frame already gone the text still says 3, and with just
  // under half a second left it says 1.
  EXPECT_EQ(countdown->GetComponent<engine::Text>()->text(),
            "Any key or tap to go on (closes in 3 s)");

  // A paused game does not hold the card up.
  engine::Time::SetTimeScale(0.0f);
  // The time scale is 0 here, so a countdown driven by scaled time would stand still and the card
  // would stay open.
  engine_.RunFor(ads::AdsState::kInterstitialSeconds - 0.5, kFrame);
  EXPECT_TRUE(Shown("Interstitial"));
  EXPECT_EQ(countdown->GetComponent<engine::Text>()->text(),
            "Any key or tap to go on (closes in 1 s)");
  // Together with the frame run during loading, this takes the elapsed time past the full
  // duration.
  engine_.RunFor(0.5, kFrame);
  EXPECT_FALSE(Shown("Interstitial"));
  EXPECT_FALSE(ads::AdsSystem::Find()->state().interstitialOpen());
}

TEST_F(AdsManagerTest, ThePlayerCanCloseTheTipCard) {
  ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
  Ads().ShowInterstitial();
  // This banner stays up throughout and shows at the end that closing the card leaves other slots
  // alone.
  Ads().ShowBannerTopLeft();
  Frames(2);
  engine::UiDriver player(engine_);
  player.ClickObject(*engine_.ActiveScene()->Find("HouseAds/Interstitial/Close"));
  EXPECT_FALSE(Shown("Interstitial"));
  // Any touch, click, key or pad button closes it as well; moving the mouse does not.
  using Press = std::function<void()>;
  // Each entry pairs a label for the failure trace with a press, and the card is opened again
  // before each one.
  const std::vector<std::pair<const char*, Press>> presses = {
      {"a tap on the card",
       [&] {
         player.Click({960.0f, 540.0f}, 0);
       }},
      {"a click",
       [&] {
         player.Click({300.0f, 300.0f});
       }},
      {"a key", [&] { player.PressKey(engine::Key::Space); }},
      {"a pad button", [&] {
         // The button is pressed for one frame and released for the next, so it is not left held
         // down once the case is over.
         engine::Input::FeedGamepadButton(engine::GamepadButton::South, true);
         Frames(1);
         engine::Input::FeedGamepadButton(engine::GamepadButton::South, false);
         Frames(1);
       }}};
  for (const auto& [what, press] : presses) {
    SCOPED_TRACE(what);
    Ads().ShowInterstitial();
    // The mouse moves while the card is open, and the assertion two lines on requires the card to
    // be still there before the real press.
    player.MoveTo({500.0f, 500.0f});
    Frames(2);
    ASSERT_TRUE(Shown("Interstitial"));
    press();
    EXPECT_FALSE(Shown("Interstitial"));
  }
  EXPECT_TRUE(Shown("TopLeft"));
  // A card the player has closed must not reappear with the next scene, although an open one is
  // carried over.
  Load("GamePlay");
  EXPECT_FALSE(Shown("Interstitial"));
}

TEST_F(AdsManagerTest, TheTipCardCoversTheGamesInterface) {
  ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
  // A game canvas sorted high with a full-screen widget.
  auto& menu = engine_.ActiveScene()->CreateObject("Canvas");
  menu.AddComponent<engine::Canvas>().SetSortingOrder(100);
  auto& panel = engine_.ActiveScene()->CreateObject("Panel", &menu);
  panel.AddComponent<engine::RectTransform>().SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  panel.GetComponent<engine::RectTransform>()->SetSizeDelta({0.0f, 0.0f});
  panel.AddComponent<engine::Image>();
  const engine::Vec2 middle{960.0f, 540.0f};
  // Establishes that the game's panel receives the pointer at the middle of the screen before the
  // card opens; without this the final check would prove less.
  ASSERT_EQ(engine::UiLayout::Raycast(*engine_.ActiveScene(), middle), &panel);

  Ads().ShowInterstitial();
  // The house canvas has to sort after one with a sorting order of 100, and the raycast that
  // follows shows that it also takes the input.
  EXPECT_EQ(engine::UiLayout::RootCanvases(*engine_.ActiveScene()).back()->gameObject().Name(),
            "HouseAds");
  EXPECT_EQ(engine::UiLayout::Raycast(*engine_.ActiveScene(), middle),
            engine_.ActiveScene()->Find("HouseAds/Interstitial"));
}

TEST_F(AdsManagerTest, FindFollowsTheLiveComponentAcrossScenes) {
  ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
  AdsManager* menuAds = AdsManager::Find();
  ASSERT_NE(menuAds, nullptr);
  Load("Bare");
  EXPECT_EQ(AdsManager::Find(), nullptr);
  Load("GamePlay");
  ASSERT_NE(AdsManager::Find(), nullptr);
  // Checks which scene owns the component and does not compare it with the menu's pointer, since a
  // new object may be given the address of one already destroyed.
  EXPECT_EQ(&AdsManager::Find()->scene(), engine_.ActiveScene());
}

TEST_F(AdsManagerTest, SwitchedOffThereIsNoAdsComponentAtAll) {
  struct Case {
    const char* name;
    bool flag;
    int preference;
  };
  // Each row turns on one of the two switches and leaves the other off, so either has to be enough
  // by itself.
  const Case cases[] = {{"command line", true, 0}, {"preference", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads::SetAdsDisabled(c.flag);
    engine::Prefs::SetInt(ads::kNoAdsKey, c.preference);
    // The switches are set before the scene is built, as that is when the component is added.
    ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
    EXPECT_EQ(AdsManager::Find(), nullptr);
    Frames(1);
    // Find already returned nothing before this frame; now the component must be gone from the
    // scene itself as well.
    EXPECT_EQ(engine_.ActiveScene()->FindComponent<AdsManager>(), nullptr);
    EXPECT_TRUE(engine::Log::Saw("Ads are switched off"));
    EXPECT_TRUE(CallLog::Calls().empty());
  }
  // Back on, the next scene's component is there again.
  ads::SetAdsDisabled(false);
  engine::Prefs::SetInt(ads::kNoAdsKey, 0);
  Load("GamePlay");
  EXPECT_NE(AdsManager::Find(), nullptr);
}

// The preference is not a plain true or false: 1 switches the ads off, but 2 does not.
TEST_F(AdsManagerTest, OtherPreferenceValuesKeepTheAds) {
  engine::Prefs::SetInt(ads::kNoAdsKey, 2);
  ASSERT_TRUE(engine_.Scenes().LoadNow("MainMenu"));
  EXPECT_NE(AdsManager::Find(), nullptr);
}

// The pause panel's layout: a dim over the whole screen, a card with buttons in the middle, and
// the driving controls and HUD in every corner. At each screen shape the banners find room
// beside all of them, or stay hidden.
TEST_F(AdsManagerTest, BannersLeaveTheGamesButtonsAndHudFreeAtEveryScreenShape) {
  ASSERT_TRUE(engine_.Scenes().LoadNow("GamePlay"));
  engine::Scene& scene = *engine_.ActiveScene();
  auto& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  std::vector<engine::GameObject*> widgets;
  // The same value is used as anchor and pivot, so the offset is measured from a screen corner or
  // edge to the matching point of the widget. Health at {40, -40} from {0, 1} sits 40 in from the
  // left and 40 down from the top.
  auto widget = [&](const char* name, engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size) {
    auto& object = scene.CreateObject(name, &canvas);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(size);
    object.AddComponent<engine::Image>();
    return &object;
  };
  // Left out of the widgets list because it spans the screen, and any visible banner would count
  // as covering it.
  widget("Dim", {0.5f, 0.5f}, {0, 0}, {4000, 1080});
  widgets = {widget("Health", {0, 1}, {40, -40}, {380, 50}),
             widget("Minimap", {0, 1}, {40, -130}, {340, 340}),
             widget("Indicator", {0.5f, 1}, {-330, -30}, {160, 110}),
             widget("Pause", {1, 1}, {-40, -30}, {120, 110}),
             widget("Steer", {0, 0}, {60, 60}, {420, 190}),
             widget("Gas", {1, 0}, {-60, 60}, {600, 250}),
             widget("Resume", {0.5f, 0.5f}, {-300, -150}, {260, 110}),
             widget("Home", {0.5f, 0.5f}, {300, -150}, {260, 110})};
  // Both banners are requested once only, so in the loop they have to adapt to each new resolution
  // by themselves.
  Ads().ShowBannerTopLeft();
  Ads().ShowRectangleBannerBottomLeft();
  // The height stays the same while the width gives 4:3, 16:9 and 21:9 shapes.
  for (const auto& [width, height] : {std::pair{1440, 1080}, {1920, 1080}, {2520, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    engine::Screen::SetResolution(width, height);
    Frames(2);
    int shown = 0;
    for (const char* banner : {"TopLeft", "BottomLeft"}) {
      const engine::GameObject* panel = scene.Find(std::string("HouseAds/") + banner);
      ASSERT_NE(panel, nullptr);
      // A hidden banner covers nothing and is accepted here; the counts after the loop limit how
      // often that may happen.
      if (!panel->activeInHierarchy()) continue;
      ++shown;
      const engine::Rect at = panel->GetComponent<engine::RectTransform>()->ScreenRect();
      EXPECT_GE(at.x, 0.0f);
      EXPECT_LE(at.x + at.width, static_cast<float>(width));
      for (const engine::GameObject* other : widgets) {
        const engine::Rect r = other->GetComponent<engine::RectTransform>()->ScreenRect();
        // Two rectangles overlap when they do so on both axes. The comparisons are strict, so a
        // banner ending at x = 100 beside a widget starting at 100 merely touches it and passes.
        const bool overlap = at.x < r.x + r.width && r.x < at.x + at.width &&
                             at.y < r.y + r.height && r.y < at.y + at.height;
        EXPECT_FALSE(overlap) << banner << " covers " << other->Name();
      }
    }
    // A 4:3 screen may have no room for one; it then stays away rather than cover anything.
    if (width >= 1920) {
      EXPECT_EQ(shown, 2) << "there is room for both";
    }
    // Hiding both would satisfy the overlap check trivially, so at least one has to be visible at
    // each shape.
    EXPECT_GE(shown, 1);
  }
  // The resolution is set through a static call, so it is put back by hand for whatever runs next.
  engine::Screen::SetResolution(1920, 1080);
}

}  // namespace
