#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"

namespace engine::testing {

// A running engine with an empty scene, a canvas at the reference resolution (so canvas units
// are pixels) and a driver that clicks like a player.
class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    engine_.Scenes().RegisterBuilder("Test", [](Scene&) {});
    FreshScene();
  }
  // Loads the empty scene again with a new canvas.
  void FreshScene() {
    ASSERT_TRUE(engine_.Scenes().LoadNow("Test"));
    canvas_ = &scene().CreateObject("Canvas");
    canvas_->AddComponent<Canvas>();
  }
  // The scene goes before the test's own members do: its components' last callbacks
  // (OnDisable, OnDestroy, end of edit) may still write into them.
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    Log::SetEcho(true);
  }

  Scene& scene() { return *engine_.ActiveScene(); }

 public:
  // An object laid out at a fixed rectangle of its parent, measured from the parent's
  // lower-left corner.
  GameObject& Widget(const std::string& name, Rect at, GameObject* parent = nullptr) {
    GameObject& object = scene().CreateObject(name, parent ? parent : canvas_);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(Vec2::Zero(), Vec2::Zero());
    rect.SetPivot(Vec2::Zero());
    rect.SetAnchoredPosition(at.min());
    rect.SetSizeDelta(at.size());
    return object;
  }
  // A widget with an image, so the pointer can hit it.
  GameObject& Panel(const std::string& name, Rect at, GameObject* parent = nullptr) {
    GameObject& object = Widget(name, at, parent);
    object.AddComponent<Image>();
    return object;
  }

 protected:
  Engine engine_;
  UiDriver driver_{engine_};
  GameObject* canvas_ = nullptr;
};

}  // namespace engine::testing
