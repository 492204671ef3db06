/*
 * Drives one AudioSource through an engine with the silent audio system and checks its position,
 * playing state and log output after simulated time. Time passes only through RunFor and
 * RunFrames, which move the audio clock along with the frames, so the results depend on frame
 * counts and not on the machine's speed. The last test leaves the audio system out to see what
 * sources, listener and clock report then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Sixty of these steps make one second, and a test that stops one step short checks the last frame
// before an event.
constexpr double kFrame = 1.0 / 60.0;

// Builds a mono clip of zero samples; the frame count is the seconds times the clip rate, cut to a
// whole number.
std::shared_ptr<AudioClip> Silence(double seconds) {
  return std::make_shared<AudioClip>(
      1, std::vector<int16_t>(static_cast<size_t>(seconds * AudioClip::kFrequency)));
}

// An engine with the silent audio system and one scene holding a source that does not play on
// its own.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    AudioSystem::Install(engine_);
    // The builder runs inside LoadNow, so source_ is null until the scene has loaded.
    engine_.Scenes().RegisterBuilder("Test", [this](Scene& scene) {
      source_ = &scene.CreateObject("Speaker").AddComponent<AudioSource>();
      source_->SetPlayOnAwake(false);
    });
    ASSERT_TRUE(engine_.Scenes().LoadNow("Test"));
  }
  void TearDown() override { Log::SetEcho(true); }

  Engine engine_;
  AudioSource* source_ = nullptr;
  std::shared_ptr<AudioClip> twoSeconds_ = Silence(2.0);
};

TEST_F(AudioSourceTest, TwoSecondClipIsHalfWayAtOneSecondAndStopsAtTwo) {
  source_->SetClip(twoSeconds_);
  source_->Play();
  engine_.RunFor(1.0, kFrame);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_FLOAT_EQ(source_->time(), 1.0f);
  EXPECT_FLOAT_EQ(source_->time() / twoSeconds_->length(), 0.5f);
  // Stops at 1 + 59/60 seconds, one frame before the end, so the single frame run next is the one
  // that finishes the clip and sets its time back to 0.
  engine_.RunFor(1.0 - kFrame, kFrame);
  EXPECT_TRUE(source_->isPlaying());
  engine_.RunFrames(1, kFrame);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(source_->time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchSetBeforePlayingMakesTheClipFasterFromTheStart) {
  source_->SetPitch(2.0f);
  source_->SetClip(twoSeconds_);
  source_->Play();
  // Half a second at pitch 2 reads one second of the clip.
  engine_.RunFor(0.5, kFrame);
  EXPECT_NEAR(source_->time(), 1.0f, 1e-4);
  // The second half needs another 0.5 seconds; the extra frame carries the position past the end
  // despite rounding.
  engine_.RunFor(0.5 + kFrame, kFrame);
  EXPECT_FALSE(source_->isPlaying());
  source_->SetPitch(0.0f);
  EXPECT_EQ(source_->pitch(), AudioMixer::kMinPitch);
  // Not a number is ignored, so the pitch stays at the minimum set just before.
  source_->SetPitch(std::nanf(""));
  EXPECT_EQ(source_->pitch(), AudioMixer::kMinPitch);
}

TEST_F(AudioSourceTest, ClockRunsOnRealTimeEvenWhenTheGameIsPaused) {
  source_->SetClip(twoSeconds_);
  source_->Play();
  Time::SetTimeScale(0.0f);
  // With the time scale at 0 the game stands still, yet both the audio clock and the clip advance
  // by the full half second.
  engine_.RunFor(0.5, kFrame);
  EXPECT_NEAR(AudioSettings::dspTime(), 0.5, 1e-9);
  EXPECT_FLOAT_EQ(source_->time(), 0.5f);
}

TEST_F(AudioSourceTest, ScheduledStopEndsALoopOnTheAudioClock) {
  source_->SetClip(twoSeconds_);
  source_->SetLoop(true);
  source_->Play();
  engine_.RunFor(0.5, kFrame);
  // The end is an absolute time on the audio clock: 0.5 already played plus 3.0 gives 3.5.
  source_->SetScheduledEndTime(AudioSettings::dspTime() + 3.0);
  engine_.RunFor(3.0 - kFrame, kFrame);
  EXPECT_TRUE(source_->isPlaying());
  // One frame before 3.5 the two-second loop has wrapped once, leaving 3.5 - 2.0 - 1/60.
  EXPECT_NEAR(source_->time(), 1.5f - kFrame, 1e-4);  // wrapped once
  engine_.RunFrames(1, kFrame);
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndUnPauseGoesOn) {
  source_->SetClip(twoSeconds_);
  source_->Play();
  engine_.RunFor(0.5, kFrame);
  source_->Pause();
  // Five seconds is longer than the whole clip, so a pause that failed to hold the position would
  // show as a finished clip.
  engine_.RunFor(5.0, kFrame);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_TRUE(source_->isPaused());
  EXPECT_FLOAT_EQ(source_->time(), 0.5f);
  source_->UnPause();
  engine_.RunFor(0.5, kFrame);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_FLOAT_EQ(source_->time(), 1.0f);
}

TEST_F(AudioSourceTest, OneShotDoesNotCountAsPlayingAndStopEndsIt) {
  source_->PlayOneShot(twoSeconds_, 1.0f);
  EXPECT_FALSE(source_->isPlaying());
  auto& mixer = AudioSystem::Find()->Mixer();
  // The one-shot is visible only as a mixer voice, since isPlaying speaks for the source's own
  // clip.
  EXPECT_EQ(mixer.SoundingVoices(), 1);
  source_->Stop();
  EXPECT_EQ(mixer.SoundingVoices(), 0);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsItButTheSameClipDoesNot) {
  source_->SetClip(twoSeconds_);
  source_->Play();
  source_->SetClip(twoSeconds_);
  EXPECT_TRUE(source_->isPlaying());
  // A different clip object stops playback, while setting the same pointer again above left it
  // running.
  source_->SetClip(Silence(1.0));
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeStartsAgain) {
  source_->SetClip(twoSeconds_);
  source_->SetPlayOnAwake(true);
  source_->Play();
  source_->gameObject().SetActive(false);
  EXPECT_FALSE(source_->isPlaying());
  // Play on an inactive object starts nothing and logs a warning; the sound heard after
  // reactivation comes from play-on-awake, from time 0.
  source_->Play();
  EXPECT_TRUE(Log::Saw("Play ignored", LogLevel::Warning));
  source_->gameObject().SetActive(true);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(source_->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayWithoutAClipIsLoggedAndStopsTheOldOne) {
  source_->SetClip(twoSeconds_);
  source_->Play();
  source_->SetClip(nullptr);
  source_->Play();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_TRUE(Log::Saw("Play without a clip", LogLevel::Warning));
}

TEST_F(AudioSourceTest, VolumesAreClamped) {
  source_->SetVolume(3.0f);
  EXPECT_EQ(source_->volume(), 1.0f);
  source_->SetVolume(-1.0f);
  EXPECT_EQ(source_->volume(), 0.0f);
  AudioListener::SetVolume(2.0f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::SetVolume(0.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(AudioSourceTest, OperationsAreCallableByName) {
  source_->SetClip(twoSeconds_);
  const TypeInfo& type = source_->Type();
  ASSERT_NE(type.FindOperation("Play"), nullptr);
  // Play takes no argument, so an empty one is passed; SetVolume below gets its float wrapped in
  // an Argument.
  type.FindOperation("Play")->call(*source_, {});
  EXPECT_TRUE(source_->isPlaying());
  type.FindOperation("SetVolume")->call(*source_, Argument(0.25f));
  EXPECT_EQ(source_->volume(), 0.25f);
}

TEST(AudioWithoutSystemTest, SourcesAndListenerSayWhatIsMissing) {
  Log::SetEcho(false);
  Log::ClearCapture();
  Engine engine;
  AudioSource* source = nullptr;
  engine.Scenes().RegisterBuilder("Test", [&](Scene& scene) {
    source = &scene.CreateObject("Speaker").AddComponent<AudioSource>();
  });
  ASSERT_TRUE(engine.Scenes().LoadNow("Test"));
  source->SetClip(Silence(1.0));
  source->Play();
  AudioListener::SetVolume(0.5f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Log::Saw("no audio system is installed", LogLevel::Error));
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_EQ(AudioSettings::dspTime(), 0.0);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace engine
