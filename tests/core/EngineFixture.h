#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine::testing {

// A running engine with one empty scene loaded, on a virtual clock of 1/60 s frames.
class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    engine_.Scenes().RegisterBuilder("Test", [](Scene&) {});
    engine_.Scenes().RegisterBuilder("Other", [](Scene&) {});
    engine_.Scenes().SetBuildList({"Test", "Other"});
    ASSERT_TRUE(engine_.Scenes().LoadNow("Test"));
  }
  // The scene goes before the test's own members do: its components' last callbacks
  // (OnDisable, OnDestroy, end of edit) may still write into them.
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    Log::SetEcho(true);
  }

  Scene& scene() { return *engine_.ActiveScene(); }
  void Frames(int count) { engine_.RunFrames(count, kFrame); }

  Engine engine_;
};

// Writes every callback it gets into a shared journal as "name.Callback".
class Recorder : public Behaviour {
 public:
  // Where new recorders write, so even the Awake inside AddComponent is caught.
  static inline std::vector<std::string>* defaultJournal = nullptr;
  std::vector<std::string>* journal = defaultJournal;
  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onUpdate;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* callback) {
    if (journal) journal->push_back(gameObject().Name() + "." + callback);
  }
};

}  // namespace engine::testing
