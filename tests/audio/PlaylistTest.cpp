#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneFile.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<AudioClip> Silence(double seconds) {
  return std::make_shared<AudioClip>(
      2, std::vector<int16_t>(static_cast<size_t>(seconds * AudioClip::kFrequency) * 2));
}

// A playlist player written the way the game's music player uses its source: the first track
// starts as a play plus a one-shot of the same clip, with a stop scheduled at its end; a track
// that is no longer playing (and not paused) moves on to the next; the slider shows
// position / length × 0.76.
class Playlist : public Behaviour {
 public:
  std::vector<Ref<AudioClip>> tracks;
  int index = 0;
  bool paused = false;
  float slider = 0.0f;
  int advances = 0;

  void Start() override {
    source_ = gameObject().GetComponent<AudioSource>();
    source_->SetClip(tracks[0]);
    source_->Play();
    source_->SetLoop(false);
    source_->PlayOneShot(tracks[0]);
    source_->SetClip(tracks[index]);
    source_->SetScheduledEndTime(AudioSettings::dspTime() + tracks[index]->length());
  }
  void Update() override {
    if (!source_->isPlaying() && !paused) {
      Next();
      return;
    }
    if (source_->isPlaying()) slider = source_->time() / source_->clip()->length() * 0.76f;
  }
  void Next() {
    index = (index + 1) % static_cast<int>(tracks.size());
    source_->Stop();
    source_->SetClip(tracks[index]);
    source_->Play();
    paused = false;
    slider = 0.0f;
    ++advances;
  }
  void PauseOrResume() {
    if (paused) {
      source_->UnPause();
    } else {
      source_->Pause();
    }
    paused = !paused;
  }

 private:
  AudioSource* source_ = nullptr;
};

class PlaylistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    AudioSystem::Install(engine_);
    engine_.Scenes().RegisterBuilder("Test", [this](Scene& scene) {
      GameObject& object = scene.CreateObject("Music");
      object.AddComponent<AudioSource>().SetPlayOnAwake(false);
      player_ = &object.AddComponent<Playlist>();
      clips_ = {Silence(4.0), Silence(2.0), Silence(3.0)};
      for (auto& clip : clips_) player_->tracks.emplace_back(clip);
    });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Test"));
    source_ = player_->gameObject().GetComponent<AudioSource>();
  }
  void TearDown() override { Log::SetEcho(true); }

  Engine engine_;
  Playlist* player_ = nullptr;
  AudioSource* source_ = nullptr;
  std::vector<std::shared_ptr<AudioClip>> clips_;  // owns what the player's Refs point at
};

TEST_F(PlaylistTest, FirstTrackPlaysTwiceOverAndTheSliderIsAt038HalfWay) {
  engine_.RunFrames(1, kFrame);
  EXPECT_EQ(AudioSystem::Find()->Mixer().SoundingVoices(), 2);
  engine_.RunFor(2.0 - kFrame, kFrame);
  EXPECT_NEAR(player_->slider, 0.38f, 1e-3);
  EXPECT_EQ(player_->advances, 0);
}

TEST_F(PlaylistTest, ATrackThatEndsIsFollowedOnTheNextFrameFromTheStart) {
  engine_.RunFor(4.0, kFrame);  // the scheduled stop and the clip's end fall on this frame
  EXPECT_EQ(player_->advances, 1);
  EXPECT_EQ(player_->index, 1);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(source_->time(), 0.0f);
  EXPECT_EQ(player_->slider, 0.0f);
  EXPECT_EQ(AudioSystem::Find()->Mixer().SoundingVoices(), 1);  // Stop ended the one-shot
}

TEST_F(PlaylistTest, PausedMusicNeverAdvancesEvenPastItsScheduledStop) {
  engine_.RunFor(1.0, kFrame);
  player_->PauseOrResume();
  const float slider = player_->slider;
  engine_.RunFor(10.0, kFrame);
  EXPECT_EQ(player_->advances, 0);
  EXPECT_EQ(player_->slider, slider);
  // Resumed after the scheduled end has passed on the audio clock: it stops at once and the
  // player moves on.
  player_->PauseOrResume();
  engine_.RunFrames(2, kFrame);
  EXPECT_EQ(player_->advances, 1);
}

TEST_F(PlaylistTest, MusicKeepsPlayingWhileTheGameIsPausedByTimeScale) {
  Time::SetTimeScale(0.0f);
  engine_.RunFor(2.0, kFrame);
  EXPECT_NEAR(source_->time(), 2.0f, 1e-3);
}

TEST(AudioSceneDataTest, SourcesReadTheirFieldsFromSceneFiles) {
  Log::SetEcho(false);
  RegisterAudioComponents();
  Assets::Add<AudioClip>("TestHorn", Silence(1.0));
  Engine engine;
  AudioSystem::Install(engine);
  engine.Scenes().RegisterBuilder("Test", [](Scene& scene) {
    SceneFile::Build(scene, nlohmann::json::parse(R"({"objects": [{"name": "Car", "components": [
        {"type": "AudioSource", "clip": "asset:TestHorn", "volume": 3, "loop": true,
         "playOnAwake": true}]}]})"),
                     "car.json");
  });
  ASSERT_TRUE(engine.Scenes().LoadNow("Test"));
  AudioSource* source = engine.ActiveScene()->FindComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip().TryGet(), Assets::Find<AudioClip>("TestHorn"));
  EXPECT_EQ(source->volume(), 1.0f);
  EXPECT_TRUE(source->isPlaying());
  engine.RunFor(1.5, kFrame);
  EXPECT_TRUE(source->isPlaying());  // looping
  EXPECT_NEAR(source->time(), 0.5f, 1e-3);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace engine
