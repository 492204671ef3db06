#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

// A mono clip holding one constant value, so every mixed sample shows the gain applied to it.
std::shared_ptr<const AudioClip> Constant(float value, int64_t frames) {
  std::vector<float> samples(static_cast<size_t>(frames), value);
  return AudioClip::FromFloats(1, samples);
}

std::vector<float> Mix(AudioMixer& mixer, int64_t frames) {
  std::vector<float> out(static_cast<size_t>(frames * 2), 99.0f);
  mixer.Render(out.data(), frames);
  return out;
}

TEST(AudioMixerTest, GainIsSourceVolumeTimesListenerVolume) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.SetVolume(channel, 0.5f);
  mixer.SetListenerVolume(0.5f);
  mixer.Play(channel, Constant(0.8f, 100));
  auto out = Mix(mixer, 10);
  EXPECT_NEAR(out[0], 0.2f, 1e-3);
  EXPECT_NEAR(out[1], 0.2f, 1e-3);  // mono reaches both sides
  mixer.SetListenerVolume(0.0f);
  EXPECT_EQ(Mix(mixer, 10)[0], 0.0f);
}

TEST(AudioMixerTest, ClipEndsMidBufferAndLeavesSilenceAfter) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.Play(channel, Constant(0.5f, 5));
  auto out = Mix(mixer, 8);
  EXPECT_NEAR(out[2 * 4], 0.5f, 1e-3);
  EXPECT_EQ(out[2 * 5], 0.0f);
  EXPECT_FALSE(mixer.State(channel).playing);
  EXPECT_EQ(mixer.State(channel).time, 0.0);
}

TEST(AudioMixerTest, LoopWrapsAroundInsideOneBuffer) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.SetLoop(channel, true);
  mixer.Play(channel, Constant(0.5f, 3));
  auto out = Mix(mixer, 10);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[2 * i], 0.5f, 1e-3) << "frame " << i;
  EXPECT_TRUE(mixer.State(channel).playing);
  EXPECT_DOUBLE_EQ(mixer.State(channel).time, 1.0 / AudioMixer::kFrequency);  // 10 mod 3
}

TEST(AudioMixerTest, OneShotsLayerOverTheClipAndSumWithClipping) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.Play(channel, Constant(0.4f, 100));
  mixer.PlayOneShot(channel, Constant(0.4f, 2), 0.5f);
  mixer.PlayOneShot(channel, Constant(0.9f, 1), 1.0f);
  auto out = Mix(mixer, 3);
  EXPECT_FLOAT_EQ(out[0], 1.0f);    // 0.4 + 0.2 + 0.9 clipped
  EXPECT_NEAR(out[2], 0.6f, 1e-3);  // 0.4 + 0.2
  EXPECT_NEAR(out[4], 0.4f, 1e-3);  // one-shots done
  EXPECT_EQ(mixer.State(channel).oneShots, 0);
  EXPECT_TRUE(mixer.State(channel).playing);
}

TEST(AudioMixerTest, PauseHoldsEveryVoiceWhileTheClockRuns) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.Play(channel, Constant(0.5f, 1000));
  mixer.PlayOneShot(channel, Constant(0.5f, 1000), 1.0f);
  Mix(mixer, 100);
  mixer.Pause(channel);
  auto paused = Mix(mixer, 100);
  EXPECT_EQ(paused[0], 0.0f);
  EXPECT_EQ(mixer.ClockFrames(), 200);
  EXPECT_FALSE(mixer.State(channel).playing);
  mixer.UnPause(channel);
  EXPECT_DOUBLE_EQ(mixer.State(channel).time, 100.0 / AudioMixer::kFrequency);
  EXPECT_EQ(mixer.State(channel).oneShots, 1);
}

TEST(AudioMixerTest, StopSilencesOneShotsButANewClipDoesNot) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.Play(channel, Constant(0.5f, 1000));
  mixer.PlayOneShot(channel, Constant(0.5f, 1000), 1.0f);
  mixer.StopClip(channel);
  EXPECT_EQ(mixer.State(channel).oneShots, 1);
  mixer.Stop(channel);
  EXPECT_EQ(mixer.State(channel).oneShots, 0);
  EXPECT_EQ(Mix(mixer, 4)[0], 0.0f);
}

TEST(AudioMixerTest, ScheduledEndCutsTheClipOnTheExactFrame) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.SetLoop(channel, true);
  mixer.Play(channel, Constant(0.5f, 10));
  Mix(mixer, 3);
  mixer.SetScheduledEndTime(channel, 7.0 / AudioMixer::kFrequency);
  auto out = Mix(mixer, 6);
  EXPECT_NEAR(out[2 * 3], 0.5f, 1e-3);  // clock frame 6
  EXPECT_EQ(out[2 * 4], 0.0f);          // clock frame 7
  EXPECT_FALSE(mixer.State(channel).playing);
}

TEST(AudioMixerTest, ScheduledEndOnABufferBoundaryStopsAtOnce) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.Play(channel, Constant(0.5f, 100));
  mixer.SetScheduledEndTime(channel, 10.0 / AudioMixer::kFrequency);
  Mix(mixer, 10);
  EXPECT_FALSE(mixer.State(channel).playing);
}

TEST(AudioMixerTest, PlayClearsAScheduledEnd) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.Play(channel, Constant(0.5f, 100));
  mixer.SetScheduledEndTime(channel, 0.0);
  mixer.Play(channel, Constant(0.5f, 100));
  Mix(mixer, 10);
  EXPECT_TRUE(mixer.State(channel).playing);
}

TEST(AudioMixerTest, UnknownAndClosedChannelsAreHarmless) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.Play(channel, Constant(0.5f, 100));
  mixer.CloseChannel(channel);
  mixer.Play(channel, Constant(0.5f, 100));
  mixer.PlayOneShot(12345, Constant(0.5f, 100), 1.0f);
  EXPECT_FALSE(mixer.State(channel).playing);
  EXPECT_EQ(mixer.SoundingVoices(), 0);
  EXPECT_EQ(Mix(mixer, 4)[0], 0.0f);
}

TEST(AudioMixerTest, EmptyClipEndsEvenWhenLooping) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.SetLoop(channel, true);
  mixer.Play(channel, Constant(0.5f, 0));
  Mix(mixer, 4);
  EXPECT_FALSE(mixer.State(channel).playing);
}

TEST(AudioClipTest, RefusesImpossibleShapes) {
  EXPECT_THROW(AudioClip(3, std::vector<int16_t>(6)), std::invalid_argument);
  EXPECT_THROW(AudioClip(2, std::vector<int16_t>(5)), std::invalid_argument);
  AudioClip stereo(2, std::vector<int16_t>(AudioClip::kFrequency * 2));
  EXPECT_FLOAT_EQ(stereo.length(), 1.0f);
  EXPECT_EQ(stereo.frames(), AudioClip::kFrequency);
}

}  // namespace
}  // namespace engine
