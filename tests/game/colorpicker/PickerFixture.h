/*
 * Loads a scene with the ColorPicker prefab under a canvas and gives picker tests the means to act
 * on it and read it. Listeners added in SetUp record the reported and submitted colours and count
 * the cancels, while `driver_` supplies pointer, keys and frames. A test normally calls OpenAt
 * first, then finds objects by their path below the picker. OpenAt empties only `changed_`;
 * submitted colours and cancels add up over the whole test.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneFiles.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDriver.h"
#include "game/colorpicker/ColorPicker.h"
#include "game/colorpicker/ColorPickerComponents.h"

namespace game::testing {

// The shipped colour picker on a canvas, with every colour it reports recorded.
class PickerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    // Component types are registered before the load below, which builds objects from JSON that
    // names them.
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    RegisterColorPickerComponents();
    engine::InstallSceneFiles(engine_, engine::ContentFolder::Locate());
    engine_.Scenes().RegisterBuilder("Picker", [](engine::Scene& scene) {
      const nlohmann::json document = nlohmann::json::parse(R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"prefab": "ColorPicker", "name": "ColorPicker"}]}]})");
      engine::SceneFile::Build(scene, document, "picker fixture");
    });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Picker"));
    picker_ = engine_.ActiveScene()->FindComponent<ColorPicker>(true);
    // A fatal failure in SetUp makes googletest skip the test body, so tests can use `picker_`
    // without checking it for null.
    ASSERT_NE(picker_, nullptr);
    picker_->OnChanged.AddListener([this](engine::Color c) { changed_.push_back(c); });
    picker_->OnSubmit.AddListener([this](engine::Color c) { submitted_.push_back(c); });
    picker_->OnCancel.AddListener([this] { ++cancels_; });
  }
  void TearDown() override {
    // Members are destroyed in reverse order, the recording vectors before `engine_`. Unloading
    // here ends the scene while its listeners still have somewhere to write.
    engine_.Scenes().UnloadAll();
    engine::Log::SetEcho(true);
  }

  engine::GameObject& Object(const std::string& path) {
    const std::string full = path.empty() ? "Canvas/ColorPicker" : "Canvas/ColorPicker/" + path;
    engine::GameObject* found = engine_.ActiveScene()->Find(full);
    // Throws because ASSERT macros work only in functions returning void; googletest reports the
    // exception as a failure of the test.
    if (found == nullptr) throw std::runtime_error("no " + path);
    return *found;
  }
  engine::Rect ScreenRect(const std::string& path) {
    return Object(path).GetComponent<engine::RectTransform>()->ScreenRect();
  }
  // The picker open at `color`, started, with nothing recorded yet.
  void OpenAt(engine::Color color) {
    picker_->Open(color);
    driver_.Frame();
    changed_.clear();
  }
  std::string FieldText(const std::string& path) {
    return Object(path + "/Field").GetComponent<engine::InputField>()->text();
  }
  // Types into a field and leaves it with Enter, as a player does.
  void Edit(const std::string& path, const std::string& typed) {
    engine::InputField& field = *Object(path + "/Field").GetComponent<engine::InputField>();
    // Emptied silently, so the typed text does not join the old and the emptying itself reports
    // nothing.
    field.SetTextWithoutNotify("");
    driver_.ClickObject(field.gameObject());
    if (!typed.empty()) driver_.Type(typed);
    driver_.Submit();
  }

  engine::Engine engine_;
  // Must stay below `engine_`, which it is built from, as members are constructed in declaration
  // order.
  engine::UiDriver driver_{engine_};
  ColorPicker* picker_ = nullptr;
  std::vector<engine::Color> changed_;
  std::vector<engine::Color> submitted_;
  int cancels_ = 0;
};

}  // namespace game::testing
