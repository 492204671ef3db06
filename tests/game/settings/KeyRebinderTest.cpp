/*
 * Drives the shipped key-binding page through its buttons and simulated input, and checks the
 * labels, the live binding table and the stored values. A click on a row starts a wait, during
 * which KeyBindings reports that it is listening; the next fitting key or pad button ends it and
 * is stored, and Escape ends it with nothing changed. KeyBindings is static and Prefs are separate
 * from it, so a test can reset the table and call ApplyStored to act out a new run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDriver.h"
#include "game/settings/KeyRebinder.h"
#include "game/settings/SettingsComponents.h"
#include "packages/vehicle/KeyBindings.h"
#include "packages/vehicle/KeyButton.h"
#include "packages/vehicle/VehicleComponents.h"

namespace game {
namespace {

using engine::GamepadButton;
using engine::Key;
using vehicle::Control;
using vehicle::KeyBindings;

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kControls = "Canvas/Settings/Controls/";

// The shipped settings panel, open, with the key shortcuts running.
class KeyRebinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // The last test searches the captured log, so lines left by earlier tests must go first.
    engine::Log::ClearCapture();
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    vehicle::RegisterVehicleComponents();
    RegisterSettingsComponents();
    engine::InstallUi(engine_);
    vehicle::KeyShortcuts::Install(engine_);
    engine::InstallSceneFiles(engine_, engine::ContentFolder::Locate());
    engine_.Scenes().RegisterBuilder("Settings", [](engine::Scene& scene) {
      // The panel comes from the prefab in the content folder, so these tests depend on its row
      // names and texts. Only Back is overridden: it hides the fixture's own panel, which gives
      // the Escape test something to observe.
      engine::SceneFile::Build(scene, nlohmann::json::parse(R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"prefab": "SettingsPanel", "name": "Settings", "components": [{"type": "Panel"}],
           "override": {"Back": {"Button.onClick": [
             {"target": "#Canvas/Settings", "component": "Panel", "op": "Hide"}]}}}]}]})"),
                               "rebinding fixture");
    });
    Open();
  }
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    // Bindings and the listening flag are static; a wait left open would make the next test's
    // first key press count as an answer.
    KeyBindings::ResetToDefaults();
    KeyBindings::SetListening(false);
    engine::Log::SetEcho(true);
  }

  void Open() {
    ASSERT_TRUE(engine_.Scenes().LoadNow("Settings"));
    engine_.RunFrames(1, kFrame);
  }
  std::string Text(const std::string& path) {
    return engine_.ActiveScene()->Find(kControls + path)->GetComponent<engine::Text>()->text();
  }
  void Click(const std::string& path) {
    // Fires the button's event directly, without pointer input, so the click itself can't be
    // mistaken for the awaited input.
    engine_.ActiveScene()->Find(kControls + path)->GetComponent<engine::Button>()->onClick.Invoke();
  }
  // Press and release each get a frame of their own; fed within one frame, the button would
  // already be up again when the frame ran.
  void PressPad(GamepadButton button) {
    engine::Input::FeedGamepadButton(button, true);
    engine_.RunFrames(1, kFrame);
    engine::Input::FeedGamepadButton(button, false);
    engine_.RunFrames(1, kFrame);
  }

  engine::Engine engine_;
  // Declared after engine_ because members are built in order and the driver takes the engine.
  engine::UiDriver driver_{engine_};
};

TEST_F(KeyRebinderTest, TheRowsShowTheBindingsInForce) {
  EXPECT_EQ(Text("Does/Throttle"), "Accelerate");
  EXPECT_EQ(Text("Keys/Throttle/Label"), "↑ / W");
  EXPECT_EQ(Text("Pad/Throttle/Label"), "RT");
  EXPECT_EQ(Text("Keys/Pause/Label"), "Esc / P");
  EXPECT_EQ(Text("Pad/Pause/Label"), "Start");
}

TEST_F(KeyRebinderTest, APressedKeyIsTheNewOneAtOnceAndIsStored) {
  Click("Keys/Throttle");
  EXPECT_TRUE(KeyBindings::Listening());
  EXPECT_EQ(Text("Keys/Throttle/Label"), "…");
  EXPECT_EQ(Text("Prompt"), "Press the key for Accelerate (Esc keeps it).");
  driver_.PressKey(Key::I);
  EXPECT_FALSE(KeyBindings::Listening());
  EXPECT_EQ(Text("Keys/Throttle/Label"), "I");
  EXPECT_EQ(KeyBindings::Of(Control::Throttle).keys[0], Key::I);
  EXPECT_EQ(engine::Prefs::GetInt("Key1Throttle", -1), static_cast<int>(Key::I));
  EXPECT_EQ(engine::Prefs::GetInt("Key2Throttle", -1), static_cast<int>(Key::Count));
  EXPECT_EQ(engine::Prefs::GetInt("Pad1Pause", -1), static_cast<int>(GamepadButton::Start));

  // The next run of the game starts from its own table and puts the stored one back.
  KeyBindings::ResetToDefaults();
  KeyRebinder::ApplyStored();
  EXPECT_EQ(KeyBindings::KeyLabel(Control::Throttle), "I");
  EXPECT_EQ(KeyBindings::KeyLabel(Control::Brake), "↓ / S");
}

// The same key has two meanings, so it is pressed twice: the first press ends the wait and must be
// used up by it, the second reaches Back and hides the panel.
TEST_F(KeyRebinderTest, EscapeKeepsTheOldKeyAndClosesNothing) {
  Click("Keys/Brake");
  driver_.PressKey(Key::Escape);
  EXPECT_FALSE(KeyBindings::Listening());
  EXPECT_TRUE(KeyBindings::Default(Control::Brake));
  EXPECT_EQ(Text("Keys/Brake/Label"), "↓ / S");
  EXPECT_EQ(engine::Prefs::GetInt("Key1Brake", -1), -1) << "nothing stored";
  EXPECT_TRUE(engine_.ActiveScene()->Find("Canvas/Settings")->activeSelf())
      << "the Escape that cancels does not also press Back";
  driver_.PressKey(Key::Escape);
  EXPECT_FALSE(engine_.ActiveScene()->Find("Canvas/Settings")->activeSelf())
      << "the next Escape backs out";
}

// A refused key neither ends the wait nor changes the binding; it only replaces the prompt, and
// the next free key is taken.
TEST_F(KeyRebinderTest, AKeyThatDoesSomethingElseIsRefusedAndTheWaitGoesOn) {
  Click("Keys/Boost");
  driver_.PressKey(Key::B);
  EXPECT_TRUE(KeyBindings::Listening());
  EXPECT_EQ(Text("Prompt"), "B does something else: press another (Esc keeps the old one).");
  driver_.PressKey(Key::J);
  EXPECT_EQ(KeyBindings::KeyLabel(Control::Boost), "J");
}

// The wait is for one kind of input. K is ignored although it is pressed first, and only the stick
// press is bound and stored.
TEST_F(KeyRebinderTest, PadButtonsAreListenedForOnTheirOwn) {
  Click("Pad/ChangeView");
  driver_.PressKey(Key::K);
  EXPECT_TRUE(KeyBindings::Listening()) << "a key does not answer a wait for a pad button";
  PressPad(GamepadButton::LeftStick);
  EXPECT_FALSE(KeyBindings::Listening());
  EXPECT_EQ(Text("Pad/ChangeView/Label"), "Left stick press");
  EXPECT_EQ(engine::Prefs::GetInt("Pad1ChangeView", -1),
            static_cast<int>(GamepadButton::LeftStick));
}

TEST_F(KeyRebinderTest, TheUsualKeysComeBackAndAClosedPageStopsWaiting) {
  Click("Keys/Throttle");
  driver_.PressKey(Key::I);
  Click("Reset");
  EXPECT_TRUE(KeyBindings::Default(Control::Throttle));
  EXPECT_EQ(Text("Keys/Throttle/Label"), "↑ / W");
  EXPECT_EQ(engine::Prefs::GetInt("Key1Throttle", -1), static_cast<int>(Key::UpArrow));

  Click("Keys/Pause");
  // Hiding the panel from outside must end the wait too, or a later key press would rebind Pause
  // with no page in view.
  engine_.ActiveScene()->Find("Canvas/Settings")->SetActive(false);
  EXPECT_FALSE(KeyBindings::Listening());
}

// Each control is judged by itself: 999 is no key, so Boost keeps its default, while the valid
// Throttle pair beside it is still applied. Key::Count is accepted in the second slot and adds
// nothing to the label.
TEST_F(KeyRebinderTest, StoredValuesThatAreNoKeysAreReportedAndLeaveTheControlAlone) {
  engine::Prefs::SetInt("Key1Boost", 999);
  engine::Prefs::SetInt("Key1Throttle", static_cast<int>(Key::I));
  engine::Prefs::SetInt("Key2Throttle", static_cast<int>(Key::Count));
  KeyRebinder::ApplyStored();
  EXPECT_TRUE(KeyBindings::Default(Control::Boost));
  EXPECT_EQ(KeyBindings::KeyLabel(Control::Throttle), "I");
  bool reported = false;
  for (const auto& line : engine::Log::Captured()) {
    // The search is for the quoted name of the stored value, so the report has to say which entry
    // was bad, while its wording stays free.
    reported = reported || line.text.find("\"Key1Boost\"") != std::string::npos;
  }
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace game
