/*
 * Checks that ButtonSounds plays its click through an AudioSource when buttons below its own
 * object are pressed. The fixture builds a small menu scene, the tests invoke the buttons' onClick
 * directly, and the mixer's count of sounding voices tells how many clicks were started.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ButtonSounds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {

// A canvas with the click on it, a button shown and one hidden in a panel below it, and a
// button outside the canvas.
class ButtonSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioSystem::Install(engine_);
    engine_.Scenes().RegisterBuilder("Menu", [this](Scene& scene) {
      GameObject& canvas = scene.CreateObject("Canvas");
      auto& speaker = canvas.AddComponent<AudioSource>();
      speaker.SetPlayOnAwake(false);
      shown_ = &scene.CreateObject("Play", &canvas).AddComponent<Button>();
      GameObject& panel = scene.CreateObject("Panel", &canvas);
      hidden_ = &scene.CreateObject("Back", &panel).AddComponent<Button>();
      panel.SetActive(false);
      outside_ = &scene.CreateObject("Elsewhere").AddComponent<Button>();
      sounds_ = &canvas.AddComponent<ButtonSounds>();
      sounds_->source = Ref<AudioSource>(&speaker);
      sounds_->click = click_;
    });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Menu"));
  }
  // Unloads the scene while the fixture's members are all still alive.
  void TearDown() override { engine_.Scenes().UnloadAll(); }

  int Voices() { return AudioSystem::Find()->Mixer().SoundingVoices(); }

  Engine engine_;
  // A tenth of a second of mono sound, short enough to run out within one test.
  std::shared_ptr<AudioClip> click_ =
      std::make_shared<AudioClip>(1, std::vector<int16_t>(AudioClip::kFrequency / 10, 500));
  ButtonSounds* sounds_ = nullptr;
  Button* shown_ = nullptr;
  Button* hidden_ = nullptr;
  Button* outside_ = nullptr;
};

TEST_F(ButtonSoundsTest, EveryButtonBelowTheCanvasClicksOnceAndOthersStayQuiet) {
  // Play and Back are counted although Back sits in an inactive panel; Elsewhere is not below the
  // canvas.
  EXPECT_EQ(sounds_->buttonsHeard(), 2);
  shown_->onClick.Invoke();
  EXPECT_EQ(Voices(), 1);
  hidden_->gameObject().parent()->SetActive(true);
  hidden_->onClick.Invoke();
  EXPECT_EQ(Voices(), 2);
  outside_->onClick.Invoke();
  EXPECT_EQ(Voices(), 2);
  // Listening again (after new buttons were made) never doubles a click.
  sounds_->Listen();
  EXPECT_EQ(sounds_->buttonsHeard(), 2);
  // 0.2 seconds outlast the 0.1 second click, so both earlier voices end and the next count starts
  // from 0.
  engine_.RunFor(0.2, 1.0 / 60.0);
  EXPECT_EQ(Voices(), 0);
  shown_->onClick.Invoke();
  EXPECT_EQ(Voices(), 1);
}

TEST_F(ButtonSoundsTest, ADisabledClickOrAMissingSourceIsSilent) {
  // Disabling the component silences the click without removing its listeners; after enabling it
  // again, the null source alone keeps it quiet.
  sounds_->SetEnabled(false);
  shown_->onClick.Invoke();
  EXPECT_EQ(Voices(), 0);
  sounds_->SetEnabled(true);
  sounds_->source = nullptr;
  shown_->onClick.Invoke();
  EXPECT_EQ(Voices(), 0);
}

}  // namespace
}  // namespace engine
