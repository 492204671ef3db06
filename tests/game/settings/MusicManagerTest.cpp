/*
 * Plays silent clips of known length through MusicManager and checks the track order, the progress
 * slider, pausing and the shared `instance`. Load builds a scene with one player and runs a single
 * start-up frame; from then on time moves only when a test runs frames, so positions can be worked
 * out exactly. The slider reads 0.76 times the played share of the track, and the manager moves to
 * the next track by itself when its source has stopped without being paused. The last test gets
 * the same setup from scene data instead of C++ calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiComponents.h"
#include "game/settings/MusicManager.h"
#include "game/settings/SettingsComponents.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The time is cut to whole frames before doubling for the two channels, so left and right samples
// stay paired. The vector's zero-filled samples are the silence.
std::shared_ptr<engine::AudioClip> Silence(double seconds) {
  return std::make_shared<engine::AudioClip>(
      2, std::vector<int16_t>(static_cast<size_t>(seconds * engine::AudioClip::kFrequency) * 2));
}

// A music player on its own object with a progress slider, playing silent tracks of the given
// lengths on the virtual clock.
class MusicPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    engine::AudioSystem::Install(engine_);
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  // clips_ must be filled before LoadNow, because the builder copies it into the playlist while
  // the scene is made. The start-up frame already plays 1/60 s of the first track, which is why
  // some tests run for a time less kFrame.
  void Load(const std::vector<double>& trackSeconds) {
    for (double seconds : trackSeconds) clips_.push_back(Silence(seconds));
    engine_.Scenes().RegisterBuilder(
        "Music", [this](engine::Scene& scene) { player_ = &AddPlayer(scene, "Music"); });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Music"));
    source_ = player_->gameObject().GetComponent<engine::AudioSource>();
    engine_.RunFrames(1, kFrame);  // start-up
  }
  MusicManager& AddPlayer(engine::Scene& scene, const std::string& name) {
    engine::GameObject& object = scene.CreateObject(name);
    // The source must not start by itself; whatever sounds was then started by the manager.
    object.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    auto& player = object.AddComponent<MusicManager>();
    for (auto& clip : clips_) player.musicList.push_back(clip);
    engine::GameObject& bar = scene.CreateObject(name + "Progress");
    player.songProgressSlider = bar.AddComponent<engine::Slider>();
    return player;
  }

  // The index in the playlist of the clip the source holds, -1 if none of them.
  int Playing() const {
    for (size_t i = 0; i < clips_.size(); ++i) {
      if (source_->clip().TryGet() == clips_[i].get()) return static_cast<int>(i);
    }
    return -1;
  }
  float SliderValue() const { return player_->songProgressSlider->value(); }
  int Voices() const { return engine::AudioSystem::Find()->Mixer().SoundingVoices(); }

  engine::Engine engine_;
  std::vector<std::shared_ptr<engine::AudioClip>> clips_;  // owns what the playlist points at
  MusicManager* player_ = nullptr;
  engine::AudioSource* source_ = nullptr;
};

TEST_F(MusicPlayer, FirstTrackStartsAsTwoPlaysAndTheSliderReads038HalfWayAnd076AtTheEnd) {
  Load({4.0, 2.0, 3.0});
  EXPECT_EQ(Playing(), 0);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_FALSE(source_->loop());
  // The first track sounds twice at once, as a normal play and as a one-shot on top.
  EXPECT_EQ(Voices(), 2);
  EXPECT_EQ(MusicManager::instance.TryGet(), player_);

  // With the start-up frame this makes 2 s of the 4 s track: 0.76 * 2 / 4 = 0.38.
  engine_.RunFor(2.0 - kFrame, kFrame);
  EXPECT_NEAR(SliderValue(), 0.38f, 1e-3);

  // The slider climbs to 0.76 on the track's last frame and never beyond.
  float highest = 0.0f;
  while (Playing() == 0) {
    highest = std::max(highest, SliderValue());
    engine_.RunFrames(1, kFrame);
  }
  // The last reading may fall short of 0.76 by one frame's climb, 0.76 / 60 / 4 or about 0.003,
  // plus a little for rounding.
  EXPECT_NEAR(highest, 0.76f, 0.76f * kFrame / 4.0 + 1e-4);
  EXPECT_LE(highest, 0.76f);
}

TEST_F(MusicPlayer, AnEndedTrackIsFollowedOnTheNextFrameByTheNextOneWithTheSliderBackAtZero) {
  Load({4.0, 2.0, 3.0});
  engine_.RunFor(4.0 - kFrame, kFrame);  // the scheduled stop falls on the last of these frames
  EXPECT_EQ(Playing(), 1);
  EXPECT_EQ(player_->currentTrack(), 1);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(SliderValue(), 0.0f);
  EXPECT_EQ(Voices(), 1);  // the second track plays once, the opening one-shot ended with it

  // The playlist goes on by itself and wraps round after the last track.
  engine_.RunFor(2.0, kFrame);
  EXPECT_EQ(Playing(), 2);
  engine_.RunFor(3.0, kFrame);
  EXPECT_EQ(Playing(), 0);
}

// A button sequence and the track that plays after each press.
struct SkipCase {
  const char* name;
  int tracks;
  std::vector<std::string> presses;  // "next" or "previous"
  std::vector<int> playing;
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const SkipCase& c, std::ostream* out) {
  *out << c.name;
}

class MusicPlayerSkipping : public MusicPlayer, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(MusicPlayerSkipping, NextAndPreviousWrapRoundAndPlayFromTheStart) {
  const SkipCase& c = GetParam();
  // Tracks of 5 s outlast the 1 s played before each press, so no track ends by itself and every
  // change comes from a press.
  Load(std::vector<double>(static_cast<size_t>(c.tracks), 5.0));
  for (size_t i = 0; i < c.presses.size(); ++i) {
    SCOPED_TRACE("press " + std::to_string(i) + ": " + c.presses[i]);
    engine_.RunFor(1.0, kFrame);
    // The position must have moved on first, or the later check for 0 would prove nothing. With a
    // single clip the index stays 0, and this is the only sign of a restart.
    ASSERT_GT(source_->time(), 0.5f);
    if (c.presses[i] == "next") {
      player_->PlayNextTrack();
    } else {
      player_->PlayPreviousTrack();
    }
    EXPECT_EQ(player_->currentTrack(), c.playing[i]);
    EXPECT_EQ(Playing(), c.playing[i]);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_EQ(source_->time(), 0.0f);
    EXPECT_EQ(SliderValue(), 0.0f);
    // One voice means that a skip also cut off the opening one-shot, which would otherwise go on
    // under the new track.
    EXPECT_EQ(Voices(), 1);
  }
}

// Every case starts on track 0. Going back from 0 wraps to the last of three, 2, and forward from
// 2 wraps to 0. The names become part of the test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Playlists, MusicPlayerSkipping,
    ::testing::Values(SkipCase{"ThreeForwards", 3, {"next", "next", "next"}, {1, 2, 0}},
                      SkipCase{"ThreeBackwards", 3, {"previous", "previous"}, {2, 1}},
                      SkipCase{"ThreeBackAndForth", 3, {"next", "previous", "previous"}, {1, 0, 2}},
                      SkipCase{"OneClipRestarts", 1, {"next", "previous", "next"}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicPlayer, PausedMusicHoldsItsPlaceUntilResumedAndNeverAdvancesByItself) {
  Load({4.0, 2.0, 3.0});
  engine_.RunFor(1.0, kFrame);
  player_->PauseUnpauseTrack();
  EXPECT_TRUE(player_->paused());
  EXPECT_TRUE(source_->isPaused());
  // Both values are taken after pausing and compared for exact equality, since a paused track must
  // not move at all.
  const float slider = SliderValue();
  const float position = source_->time();

  engine_.RunFor(10.0, kFrame);  // far past the track's end on the audio clock
  EXPECT_EQ(Playing(), 0);
  EXPECT_EQ(SliderValue(), slider);
  EXPECT_EQ(source_->time(), position);

  player_->PauseUnpauseTrack();
  EXPECT_FALSE(player_->paused());
  EXPECT_FALSE(source_->isPaused());
}

// Skipping clears the pause along with the old track; if the flag stayed set, the manager would
// count as paused while its source played.
TEST_F(MusicPlayer, NextWhilePausedPlaysTheNextTrackUnpaused) {
  Load({4.0, 2.0, 3.0});
  player_->PauseUnpauseTrack();
  player_->PlayNextTrack();
  EXPECT_FALSE(player_->paused());
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(Playing(), 1);
  engine_.RunFor(1.0, kFrame);
  EXPECT_NEAR(SliderValue(), 0.38f, 0.01f);  // 1 s into the 2 s track
}

// PauseTrack can be called repeatedly with the same result, unlike PauseUnpauseTrack, which
// toggles.
TEST_F(MusicPlayer, PauseTrackOnlyEverPauses) {
  Load({4.0, 2.0, 3.0});
  player_->PauseTrack();
  EXPECT_TRUE(player_->paused());
  player_->PauseTrack();  // already paused: stays paused
  EXPECT_TRUE(player_->paused());
  EXPECT_TRUE(source_->isPaused());
  player_->PauseUnpauseTrack();
  EXPECT_FALSE(player_->paused());
  EXPECT_TRUE(source_->isPlaying());
}

TEST_F(MusicPlayer, MusicPlaysOnWhenTheGameIsPausedByTimeScale) {
  Load({4.0, 2.0, 3.0});
  engine::Time::SetTimeScale(0.0f);
  engine_.RunFor(1.0, kFrame);
  // The start-up frame counts too: 0.76 * (1 + 1/60) / 4 is about 0.193, the same as at normal
  // time scale.
  EXPECT_NEAR(SliderValue(), 0.76f * (1.0f + kFrame) / 4.0f, 1e-3);
  // The time scale is static and would otherwise stay at 0 for later tests.
  engine::Time::SetTimeScale(1.0f);
}

// To the manager, a source stopped from outside looks the same as a track that ended, so it goes
// on to track 1; only a pause holds the place.
TEST_F(MusicPlayer, AStoppedSourceRestartsWithTheNextTrack) {
  Load({4.0, 2.0, 3.0});
  source_->Stop();
  engine_.RunFrames(1, kFrame);
  EXPECT_EQ(Playing(), 1);
  EXPECT_TRUE(source_->isPlaying());
}

// The first player in a scene registers as `instance`, and a second one beside it does not replace
// it. Once that scene is gone its entry no longer counts, and the next scene's player registers.
// The builder sets player_ anew, so the last check is against "Third".
TEST_F(MusicPlayer, ALivePlayerKeepsItsRegistrationAndANewSceneTakesOverADeadOne) {
  clips_ = {Silence(4.0)};
  MusicManager* second = nullptr;
  engine_.Scenes().RegisterBuilder("Two", [&](engine::Scene& scene) {
    player_ = &AddPlayer(scene, "First");
    second = &AddPlayer(scene, "Second");
  });
  engine_.Scenes().RegisterBuilder(
      "Next", [&](engine::Scene& scene) { player_ = &AddPlayer(scene, "Third"); });
  ASSERT_TRUE(engine_.Scenes().LoadNow("Two"));
  engine_.RunFrames(1, kFrame);
  EXPECT_EQ(MusicManager::instance.TryGet(), player_);
  EXPECT_NE(MusicManager::instance.TryGet(), second);

  ASSERT_TRUE(engine_.Scenes().LoadNow("Next"));
  engine_.RunFrames(1, kFrame);
  EXPECT_EQ(MusicManager::instance.TryGet(), player_);
}

// With no tracks there is no count to wrap by, so both skips must return without picking an index.
// The error is logged during Load's start-up frame or before it.
TEST_F(MusicPlayer, AnEmptyPlaylistIsReportedAndStaysSilent) {
  Load({});
  EXPECT_TRUE(engine::Log::Saw("has no tracks in musicList", engine::LogLevel::Error));
  player_->PlayNextTrack();
  player_->PlayPreviousTrack();
  engine_.RunFor(1.0, kFrame);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(SliderValue(), 0.0f);
}

// Uses no fixture, so it registers the components itself and switches the log echo back on at its
// end.
TEST(MusicPlayerSceneData, APlaylistAndItsButtonsComeFromSceneData) {
  engine::Log::SetEcho(false);
  engine::RegisterAudioComponents();
  engine::RegisterUiComponents();
  RegisterSettingsComponents();
  const std::vector<std::string> names = {"TestCruise", "TestSunset", "TestTown"};
  // The clips must be in Assets under these names before the scene loads, because the playlist
  // refers to them as "asset:" entries.
  for (const std::string& name : names) engine::Assets::Add<engine::AudioClip>(name, Silence(3.0));
  // The variable shares its name with the namespace. That still compiles, because a name in front
  // of :: is looked up only among namespaces, types and templates.
  engine::Engine engine;
  engine::AudioSystem::Install(engine);
  engine::InstallUi(engine);
  engine.Scenes().RegisterBuilder("Menu", [](engine::Scene& scene) {
    engine::SceneFile::Build(scene, nlohmann::json::parse(R"({"objects": [
      {"name": "Music", "components": [
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "MusicManager", "musicList": ["asset:TestCruise", "asset:TestSunset",
                                               "asset:TestTown"],
         "songProgressSlider": "#Progress"}]},
      {"name": "Progress", "components": [{"type": "Slider"}]},
      {"name": "Next", "components": [{"type": "Button", "onClick": [
        {"target": "#Music", "component": "MusicManager", "op": "PlayNextTrack"}]}]}]})"),
                             "music.json");
  });
  ASSERT_TRUE(engine.Scenes().LoadNow("Menu"));
  engine.RunFrames(1, kFrame);
  engine::Scene& scene = *engine.ActiveScene();
  MusicManager& player = *scene.FindComponent<MusicManager>();
  ASSERT_EQ(player.musicList.Count(), 3);
  // Checks order as well as presence: entry i must be the very clip registered under names[i].
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(player.musicList[i].TryGet(), engine::Assets::Find<engine::AudioClip>(names[i]));
  }
  // Goes through the button's event, so the target, component and operation names in the JSON all
  // have to resolve for the track to become 1.
  scene.Find("Next")->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(player.currentTrack(), 1);
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace game
