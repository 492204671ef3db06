/*
 * Builds widget trees from scene text and checks that they behave like ones made in code, and that
 * faulty data is refused or repaired. Text goes through SceneFile::Parse and SceneFile::Build into
 * a scene that starts out empty; the tests then find objects by path and work them with the
 * driver. Component types have to be registered before a build, because the text refers to them by
 * name. MissionMenu is the receiving end, recording the calls that buttons and sliders are bound
 * to in the data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDriver.h"

namespace engine::testing {
namespace {

class MissionMenu : public Behaviour {
 public:
  std::vector<int> chosen;
  std::vector<float> volumes;
  void MissionSelect(int mission) { chosen.push_back(mission); }
  void SetVolume(float volume) { volumes.push_back(volume); }
  // Makes the methods reachable from scene text. The strings are what an "op" entry has to match,
  // so renaming one breaks the files that use it. MissionSelect gets its int from the entry's
  // "arg", SetVolume its float from the slider.
  static void Reflect(TypeBuilder<MissionMenu>& builder) {
    builder.Op("MissionSelect", &MissionMenu::MissionSelect);
    builder.Op("SetVolume", &MissionMenu::SetVolume);
  }
};

// A menu written as a level author writes it: a canvas with a button bound to an operation
// with an argument, a slider bound to an operation taking its value, and a number field.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Menu", "components": [{"type": "MissionMenu"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": 1}],
   "children": [
    {"name": "Mission2", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [200, 80]},
      {"type": "Image", "color": "#3366CC"},
      {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1],
       "onClick": [{"target": "#Menu", "component": "MissionMenu", "op": "MissionSelect",
                    "arg": 2}]}],
     "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "Mission 2", "fontSize": 32, "alignment": "MiddleCenter",
         "raycastTarget": false}]}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 300], "sizeDelta": [400, 40]},
      {"type": "Slider", "minValue": 0, "maxValue": 4, "wholeNumbers": true, "value": 9,
       "onValueChanged": [{"target": "#Menu", "component": "MissionMenu", "op": "SetVolume"}]}]},
    {"name": "Number", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 500], "sizeDelta": [200, 50]},
      {"type": "Image"},
      {"type": "InputField", "contentType": "IntegerNumber", "characterLimit": 3,
       "text": "12x"}]}]}
]})";

class SceneData : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // Tests search the captured log for messages, so lines left by an earlier test must not be
    // there to be found.
    Log::ClearCapture();
    RegisterUiComponents();
    RegisterComponent<MissionMenu>();
    // The builder adds nothing, so the scene holds just what a test builds into it.
    engine_.Scenes().RegisterBuilder("Test", [](Scene&) {});
    ASSERT_TRUE(engine_.Scenes().LoadNow("Test"));
  }
  // The echo setting is shared by the whole process and has to be put back for the tests that
  // follow.
  void TearDown() override { Log::SetEcho(true); }
  Scene& scene() { return *engine_.ActiveScene(); }
  // The same file name goes to both steps, so an error from either can say where it came from; the
  // refusal test looks for it.
  void Build(const std::string& text) {
    SceneFile::Build(scene(), SceneFile::Parse(text, "menu.json"), "menu.json");
  }

  // Declared before the driver, which is constructed from it and must not outlive it.
  Engine engine_;
  UiDriver driver_{engine_};
};

TEST_F(SceneData, AWidgetTreeFromAFileWorksUnderThePointer) {
  Build(kMenu);
  MissionMenu& menu = *scene().Find("Menu")->GetComponent<MissionMenu>();
  // The label stretches over the whole button, but its raycastTarget is false, so the press
  // reaches the button below. The binding then passes the 2 written in the file.
  driver_.ClickObject(*scene().Find("Canvas/Mission2"));
  EXPECT_EQ(menu.chosen, (std::vector<int>{2}));
  EXPECT_EQ(scene().Find("Canvas/Mission2/Label")->GetComponent<Text>()->alignment(),
            TextAnchor::MiddleCenter);

  Slider& volume = *scene().Find("Canvas/Volume")->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(volume.value(), 4.0f) << "a value out of range is brought in, quietly";
  // The file's 9 was clamped to the maximum of 4 while loading, and loading must not call the
  // bound operation.
  EXPECT_TRUE(menu.volumes.empty());
  // The slider starts at x = 100 and is 400 wide, so x = 200 is a quarter of the way along, and a
  // quarter of 0 to 4 is 1.
  driver_.Click({200, 320});
  EXPECT_EQ(menu.volumes, (std::vector<float>{1.0f})) << "the slider hands its value on";

  InputField& number = *scene().Find("Canvas/Number")->GetComponent<InputField>();
  // Text from the file passes the same filter as typing: "12x" loses its letter. The limit of 3
  // then leaves room for only the first of the three digits typed below.
  EXPECT_EQ(number.text(), "12");
  driver_.ClickObject(number.gameObject());
  driver_.Type("345");
  EXPECT_EQ(number.text(), "123");
}

TEST_F(SceneData, FaultyWidgetDataIsRefusedWithItsPlace) {
  struct Case {
    // The second string must occur in the error text. It may be the bad value, the field's name,
    // or a valid choice: for "Middle" the message has to offer "MiddleCenter".
    const char* component;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {R"({"type": "InputField", "contentType": "Hex"})", "Hex"},
      {R"({"type": "Text", "alignment": "Middle"})", "MiddleCenter"},
      {R"({"type": "RectTransform", "pivot": [0.5]})", "pivot"},
      {R"({"type": "Button", "onClick": [{"target": "#Nowhere", "component": "MissionMenu",
                                          "op": "MissionSelect", "arg": 1}]})",
       "Nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // Wraps the component in the smallest valid scene, so the component is the only thing that can
    // be refused.
    const std::string file =
        std::string(R"({"objects": [{"name": "W", "components": [)") + c.component + "]}]}";
    try {
      Build(file);
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& error) {
      EXPECT_NE(std::string(error.what()).find("menu.json"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
    }
    // The object is created along with its components, so a failure halfway has to remove it
    // again. The cases share one scene, and a leftover W would also be found by the next one.
    EXPECT_EQ(scene().Find("W"), nullptr) << "nothing of a refused file stays";
  }
}

TEST_F(SceneData, AnUnscalableCanvasFromAFileFallsBackAndSaysSo) {
  // A zero reference size leaves nothing to scale by. In a file this is no reason to refuse the
  // scene: the canvas takes 1920 x 1080 and logs an error.
  Build(R"({"objects": [{"name": "C", "components": [
      {"type": "Canvas", "referenceResolution": [0, 0]}]}]})");
  EXPECT_EQ(scene().Find("C")->GetComponent<Canvas>()->referenceResolution(), (Vec2{1920, 1080}));
  EXPECT_TRUE(Log::Saw("cannot be scaled", LogLevel::Error));
}

}  // namespace
}  // namespace engine::testing
