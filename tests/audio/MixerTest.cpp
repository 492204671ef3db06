/*
 * Tests the audio mixer and its clips without an engine. Clips with known samples are played on a
 * channel, Render fills a buffer, and the tests compare the samples heard and the channel's State
 * with values worked out by hand. The mixer's clock moves only by the frames rendered, so
 * scheduled ends, pauses and pitch can be checked to the exact frame. Later tests cover clips that
 * are silent, loaded on demand or streamed a window at a time, and compare them with clips held
 * whole in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A mono clip holding one constant value, so every mixed sample shows the gain applied to it.
std::shared_ptr<const AudioClip> Constant(float value, int64_t frames) {
  std::vector<float> samples(static_cast<size_t>(frames), value);
  return AudioClip::FromFloats(1, samples);
}

// Renders into an interleaved stereo buffer, so frame i has its left sample at 2 * i and its right
// one at 2 * i + 1. The buffer starts at 99, which shows up if Render adds to it or leaves part of
// it unwritten.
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
  // 0.8 * 0.5 for the source * 0.5 for the listener gives the 0.2 expected on both sides.
  mixer.Play(channel, Constant(0.8f, 100));
  auto out = Mix(mixer, 10);
  EXPECT_NEAR(out[0], 0.2f, 1e-3);
  EXPECT_NEAR(out[1], 0.2f, 1e-3);  // mono reaches both sides
  mixer.SetListenerVolume(0.0f);
  EXPECT_EQ(Mix(mixer, 10)[0], 0.0f);
}

TEST(AudioMixerTest, TheEffectsVolumeScalesEverythingButMusic) {
  struct Case {
    const char* what;
    bool music;
    float effects;
    float listener;
    float expected;  // of a 0.8 sample at source volume 0.5
  };
  // The effects volume counts only when music is false: an effect at 0.25 gives 0.8 * 0.5 * 0.25 =
  // 0.1, while music with the listener at 0.5 gives 0.8 * 0.5 * 0.5 = 0.2 whatever the effects
  // volume is.
  for (const Case& c : {Case{"an effect at full effects volume", false, 1.0f, 1.0f, 0.4f},
                        Case{"an effect turned down", false, 0.25f, 1.0f, 0.1f},
                        Case{"an effect with the effects off", false, 0.0f, 1.0f, 0.0f},
                        Case{"music ignores the effects volume", true, 0.0f, 1.0f, 0.4f},
                        Case{"music still follows the listener", true, 0.25f, 0.5f, 0.2f},
                        Case{"both volumes on an effect", false, 0.5f, 0.5f, 0.1f},
                        Case{"an effects volume above 1 is 1", false, 3.0f, 1.0f, 0.4f}}) {
    SCOPED_TRACE(c.what);
    AudioMixer mixer;
    auto channel = mixer.OpenChannel();
    mixer.SetVolume(channel, 0.5f);
    mixer.SetMusic(channel, c.music);
    mixer.SetEffectsVolume(c.effects);
    mixer.SetListenerVolume(c.listener);
    mixer.Play(channel, Constant(0.8f, 100));
    mixer.PlayOneShot(channel, Constant(0.8f, 100), 1.0f);
    // The clip and the one-shot on top of it: both at the same gain.
    EXPECT_NEAR(Mix(mixer, 10)[0], 2.0f * c.expected, 1e-3);
  }
}

TEST(AudioMixerTest, ClipEndsMidBufferAndLeavesSilenceAfter) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.Play(channel, Constant(0.5f, 5));
  // The clip fills frames 0 to 4 of the eight, and Render must write zeros from frame 5 on. A
  // finished clip reports time 0, not its length.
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
  // The one-shot's own volume scales it to 0.4 * 0.5 = 0.2 for two frames; the next one adds 0.9
  // for the first frame only.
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
  // The clock counts the 100 paused frames as well, while the clip's position below is still the
  // 100 frames played before the pause.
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
  // StopClip ends just the channel's clip and lets its one-shots ring on; Stop ends both.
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
  // The end is given on the mixer's clock, not in the clip's time or from now. Three frames are
  // already mixed, so clock frame 7 is frame 4 of the next buffer.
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
  // The buffer ends exactly at the scheduled time, and the channel must report the stop after this
  // mix, without waiting for another one.
  Mix(mixer, 10);
  EXPECT_FALSE(mixer.State(channel).playing);
}

TEST(AudioMixerTest, PlayClearsAScheduledEnd) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.Play(channel, Constant(0.5f, 100));
  // An end at time 0 is already due, so it would cut the clip at once if the second Play did not
  // clear it.
  mixer.SetScheduledEndTime(channel, 0.0);
  mixer.Play(channel, Constant(0.5f, 100));
  Mix(mixer, 10);
  EXPECT_TRUE(mixer.State(channel).playing);
}

TEST(AudioMixerTest, UnknownAndClosedChannelsAreHarmless) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.Play(channel, Constant(0.5f, 100));
  // A closed channel number, like one that was not opened, is accepted and ignored: Play and
  // PlayOneShot start no voice and State reports nothing playing.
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
  // With no frames a loop can make no progress, so the mixer has to end the clip instead of
  // wrapping it.
  mixer.Play(channel, Constant(0.5f, 0));
  Mix(mixer, 4);
  EXPECT_FALSE(mixer.State(channel).playing);
}

// A mono clip whose frame i holds i / frames, so the value heard tells where in the clip the
// mixer was reading.
std::shared_ptr<const AudioClip> Ramp(int64_t frames) {
  std::vector<float> samples(static_cast<size_t>(frames));
  // In a ramp of 1000 frames, frame 250 holds 0.25.
  for (int64_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) / frames;
  return AudioClip::FromFloats(1, samples);
}

TEST(AudioMixerPitchTest, TheClipIsReadAtThePitchWithValuesBetweenFrames) {
  struct Case {
    float pitch;
    int64_t frames;
  };
  for (const Case& c :
       {Case{1.0f, 300}, Case{2.0f, 300}, Case{0.5f, 300}, Case{1.5f, 300}, Case{0.25f, 300}}) {
    SCOPED_TRACE(c.pitch);
    AudioMixer mixer;
    auto channel = mixer.OpenChannel();
    mixer.SetPitch(channel, c.pitch);
    mixer.Play(channel, Ramp(1000));
    auto out = Mix(mixer, c.frames);
    for (int64_t k : {int64_t{0}, int64_t{1}, int64_t{7}, int64_t{99}, int64_t{299}}) {
      // Output frame k reads the clip at k * pitch. At pitch 1.5, frame 7 falls at 10.5, so the
      // value is 0.0105, halfway between clip frames 10 and 11.
      EXPECT_NEAR(out[2 * k], k * c.pitch / 1000.0f, 2e-4) << "frame " << k;
      EXPECT_FLOAT_EQ(out[2 * k], out[2 * k + 1]);
    }
    EXPECT_NEAR(mixer.State(channel).time, c.frames * c.pitch / AudioMixer::kFrequency, 1e-7);
  }
}

TEST(AudioMixerPitchTest, FasterClipsEndSoonerAndLoopsWrapAtTheirOwnLength) {
  AudioMixer mixer;
  auto once = mixer.OpenChannel();
  auto looped = mixer.OpenChannel();
  mixer.SetPitch(once, 2.0f);
  mixer.SetPitch(looped, 2.0f);
  mixer.SetLoop(looped, true);
  // At pitch 2 the 100 frames last 50 output frames, so frame 49 is the last one where both voices
  // add up to 0.5.
  mixer.Play(once, Constant(0.25f, 100));
  mixer.Play(looped, Constant(0.25f, 5));
  auto out = Mix(mixer, 60);
  EXPECT_NEAR(out[2 * 49], 0.5f, 1e-3);   // both sound
  EXPECT_NEAR(out[2 * 50], 0.25f, 1e-3);  // the single play is over after half its frames
  EXPECT_FALSE(mixer.State(once).playing);
  EXPECT_TRUE(mixer.State(looped).playing);
  EXPECT_DOUBLE_EQ(mixer.State(looped).time, 0.0);  // 120 frames read: 24 turns of 5
  // One-shots follow the channel's rate too.
  mixer.PlayOneShot(once, Constant(0.5f, 10), 1.0f);
  // Ten frames at the channel's pitch of 2 are used up in five output frames.
  Mix(mixer, 5);
  EXPECT_EQ(mixer.State(once).oneShots, 0);
}

TEST(AudioMixerPitchTest, AChangeWhileSoundingGlidesOverOneMix) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  mixer.SetLoop(channel, true);
  mixer.Play(channel, Ramp(8000));
  // Plays the first 1000 frames at pitch 1, so the change of pitch comes while the clip is
  // sounding.
  Mix(mixer, 1000);
  mixer.SetPitch(channel, 3.0f);
  auto glide = Mix(mixer, 1000);
  // Steps between successive frames grow from 1 to 3 frames of the clip, never jumping.
  const float first = (glide[2 * 10] - glide[0]) * 8000.0f / 10.0f;
  // The ramp rises by 1/8000 per clip frame, so multiplying by 8000 turns a difference in value
  // into clip frames, and dividing by 10 gives the rate per output frame.
  const float last = (glide[2 * 999] - glide[2 * 989]) * 8000.0f / 10.0f;
  EXPECT_NEAR(first, 1.0f, 0.1f);
  EXPECT_NEAR(last, 3.0f, 0.1f);
  // 1000 frames at rates from 1 to 3: about 2000 frames of the clip.
  EXPECT_NEAR(mixer.State(channel).time * 44100.0, 1000.0 + 2000.0, 2.0);
  // The glide is over after one mix, so these 1000 frames run at a steady 3 and bring the position
  // to 6000, still short of the 8000 where the loop would wrap.
  Mix(mixer, 1000);
  EXPECT_NEAR(mixer.State(channel).time * 44100.0, 3000.0 + 3000.0, 2.0);
}

TEST(AudioMixerPitchTest, PitchIsClampedAndNotANumberKeepsTheLastOne) {
  AudioMixer mixer;
  auto channel = mixer.OpenChannel();
  EXPECT_EQ(mixer.State(channel).pitch, 1.0f);
  mixer.SetPitch(channel, 0.0f);
  EXPECT_EQ(mixer.State(channel).pitch, AudioMixer::kMinPitch);
  mixer.SetPitch(channel, 100.0f);
  EXPECT_EQ(mixer.State(channel).pitch, AudioMixer::kMaxPitch);
  // A value that is not a number can't be clamped to a bound, so it leaves the pitch at the
  // maximum set before.
  mixer.SetPitch(channel, std::nanf(""));
  EXPECT_EQ(mixer.State(channel).pitch, AudioMixer::kMaxPitch);
  // A scheduled end is counted on the audio clock, whatever the rate.
  mixer.SetPitch(channel, 0.5f);
  mixer.Play(channel, Constant(0.5f, 1000));
  // Nothing has been mixed yet, so the end falls at output frame 10, although at pitch 0.5 only
  // five frames of the clip have been read by then.
  mixer.SetScheduledEndTime(channel, 10.0 / AudioMixer::kFrequency);
  auto out = Mix(mixer, 12);
  EXPECT_NEAR(out[2 * 9], 0.5f, 1e-3);
  EXPECT_EQ(out[2 * 10], 0.0f);
}

TEST(AudioClipTest, RefusesImpossibleShapes) {
  // Three channels are refused, and so are five samples for two channels, since they don't make
  // whole frames.
  EXPECT_THROW(AudioClip(3, std::vector<int16_t>(6)), std::invalid_argument);
  EXPECT_THROW(AudioClip(2, std::vector<int16_t>(5)), std::invalid_argument);
  AudioClip stereo(2, std::vector<int16_t>(AudioClip::kFrequency * 2));
  EXPECT_FLOAT_EQ(stereo.length(), 1.0f);
  EXPECT_EQ(stereo.frames(), AudioClip::kFrequency);
}

// Plays the same setup on two mixers, one with real samples and one with a clip that has only a
// length, and compares their state after each mix. A clip without samples must still move on, loop
// and end like an audible one, because callers rely on its time and playing state.
TEST(AudioMixerTest, AClipNobodyHearsKeepsTheTimeOfTheOneHeard) {
  struct Case {
    const char* what;
    float pitch;
    bool loop;
  };
  for (const Case& c : {Case{"at its own rate", 1.0f, false}, Case{"looping", 1.0f, true},
                        Case{"faster", 1.5f, false}, Case{"slower, looping", 0.7f, true}}) {
    SCOPED_TRACE(c.what);
    AudioMixer heard;
    AudioMixer unheard;
    auto sampled = Constant(0.5f, 300);
    auto silent = std::make_shared<const AudioClip>(1, int64_t{300});
    ASSERT_EQ(silent->Samples(), nullptr);
    for (auto [mixer, clip] : {std::pair{&heard, sampled}, std::pair{&unheard, silent}}) {
      auto channel = mixer->OpenChannel();
      mixer->SetPitch(channel, c.pitch);
      mixer->SetLoop(channel, c.loop);
      mixer->Play(channel, clip);
      mixer->PlayOneShot(channel, clip, 1.0f);
      // Twelve mixes of 64 frames make 768, so this end at 700 is passed and stops even the
      // looping cases before the final check.
      mixer->SetScheduledEndTime(channel, 700.0 / AudioMixer::kFrequency);
    }
    for (int mix = 0; mix < 12; ++mix) {
      Mix(heard, 64);
      for (float sample : Mix(unheard, 64)) ASSERT_EQ(sample, 0.0f);
      // The first channel a mixer opens is number 1, which lets the loop use it without keeping
      // the number.
      const ChannelState a = heard.State(1);
      const ChannelState b = unheard.State(1);
      ASSERT_EQ(a.playing, b.playing) << "mix " << mix;
      // The times are compared exactly, so both kinds of clip must advance by the same arithmetic,
      // with no rounding difference.
      ASSERT_EQ(a.time, b.time) << "mix " << mix;
      ASSERT_EQ(a.oneShots, b.oneShots) << "mix " << mix;
    }
    EXPECT_FALSE(heard.State(1).playing);
  }
}

// Gives a clip's samples on demand and counts how often it was asked.
struct CountingSource : AudioClip::Source {
  explicit CountingSource(size_t size) : size(size) {}
  // Each call makes a new buffer and counts it, so the count tells a shared load from a repeated
  // one.
  std::shared_ptr<const AudioClip::Pcm> Load() override {
    ++loads;
    return std::make_shared<const AudioClip::Pcm>(size, int16_t{100});
  }
  size_t size;
  int loads = 0;
};

TEST(AudioClipTest, ALoadedClipSharesOneLoadWhilePlayedAndLetsItGoAfter) {
  auto source = std::make_shared<CountingSource>(200);
  AudioClip clip(2, 100, source);
  EXPECT_EQ(source->loads, 0) << "nothing is loaded before the clip is played";
  auto first = clip.Samples();
  auto second = clip.Samples();
  EXPECT_EQ(first, second);
  EXPECT_EQ(source->loads, 1);
  // The clip does not keep the samples alive itself: once both callers let go they are freed, and
  // the next Samples call loads again. Whoever plays a clip must hold the pointer for as long as
  // it reads.
  first.reset();
  second.reset();
  EXPECT_EQ(clip.Samples()->size(), 200u);
  EXPECT_EQ(source->loads, 2) << "samples nobody played any more were let go";
}

TEST(AudioClipTest, ASourceGivingTheWrongNumberOfSamplesPlaysSilent) {
  Log::ClearCapture();
  // Two channels of 100 frames need 200 samples. With 199 the clip logs an error and hands out
  // null, so no reader can run past the end of a short buffer.
  AudioClip clip(2, 100, std::make_shared<CountingSource>(199));
  clip.SetName("Wrong");
  EXPECT_EQ(clip.Samples(), nullptr);
  EXPECT_TRUE(
      Log::Saw("The sound \"Wrong\" came with 199 samples instead of 200", LogLevel::Error));
}

// Streams a clip's samples from a vector, as the sound cache streams them from its file, noting
// the most it was asked for at once; reads from sample `failFrom` on fail.
struct VectorStream : AudioClip::Stream {
  // The pointer to the largest request belongs to the source that opened the stream, so the source
  // must outlive it.
  VectorStream(std::shared_ptr<const AudioClip::Pcm> samples, size_t* largest, int64_t failFrom)
      : samples(std::move(samples)), largest(largest), failFrom(failFrom) {}
  // Position and count are in samples, not frames, so a stereo frame takes two. Only the start of
  // a read is compared with failFrom: a read that begins before it succeeds even if it reaches
  // beyond.
  bool Read(int64_t first, int16_t* out, size_t count) override {
    *largest = std::max(*largest, count);
    if (first >= failFrom) return false;
    // The negative check has to come first, because adding the unsigned count would turn a
    // negative position into a huge number.
    if (first < 0 || first + count > samples->size()) return false;
    std::copy_n(samples->begin() + first, count, out);
    return true;
  }
  std::shared_ptr<const AudioClip::Pcm> samples;
  size_t* largest;
  int64_t failFrom;
};

// Serves a clip through Open alone; a call to Load fails the test. Streams opened from one source
// share its samples and its record of the largest request.
struct StreamingSource : AudioClip::Source {
  StreamingSource(AudioClip::Pcm samples, int64_t failFrom)
      : samples(std::make_shared<const AudioClip::Pcm>(std::move(samples))), failFrom(failFrom) {}
  std::shared_ptr<const AudioClip::Pcm> Load() override {
    ADD_FAILURE() << "a streamed clip is never loaded whole";
    return samples;
  }
  std::unique_ptr<AudioClip::Stream> Open() override {
    return std::make_unique<VectorStream>(samples, &largest, failFrom);
  }
  std::shared_ptr<const AudioClip::Pcm> samples;
  int64_t failFrom;
  size_t largest = 0;
};

// A long clip streamed a window at a time sounds exactly as the same clip held whole, across
// the window's edges, at any pitch, looping or not; the stream is never asked for more than a
// window at once. A stream that fails goes silent there and keeps the clip's time.
TEST(AudioMixerStreamTest, AStreamedClipSoundsAsTheSameClipHeld) {
  struct Case {
    const char* what;
    int channels;
    float pitch;
    bool loop;
    int64_t failFromFrame;  // past the end for none
  };
  // Two full windows and part of a third, so playback crosses window edges and also ends inside a
  // window.
  const int64_t frames = AudioMixer::kWindowFrames * 2 + 1234;
  const Case cases[] = {
      {"stereo", 2, 1.0f, false, INT64_MAX},
      {"mono", 1, 1.0f, false, INT64_MAX},
      {"stereo looping", 2, 1.0f, true, INT64_MAX},
      {"stereo faster", 2, 1.7f, false, INT64_MAX},
      {"mono slower, looping", 1, 0.6f, true, INT64_MAX},
      {"stream failing at its second window", 2, 1.0f, false, AudioMixer::kWindowFrames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioClip::Pcm samples(static_cast<size_t>(frames * c.channels));
    for (size_t i = 0; i < samples.size(); ++i) {
      // Spreads the samples over -30000 to 29999, within 16 bits. Neighbours differ widely (the
      // first two are -30000 and -22081), so reading even one frame off is heard as a mismatch.
      samples[i] = static_cast<int16_t>((static_cast<int64_t>(i) * 7919) % 60000 - 30000);
    }
    auto held = std::make_shared<const AudioClip>(c.channels, samples);
    const bool failing = c.failFromFrame != INT64_MAX;
    // The stream counts in samples, so the failing frame is multiplied by the channels; INT64_MAX
    // is passed as it is because multiplying it would overflow.
    auto source = std::make_shared<StreamingSource>(
        samples, failing ? c.failFromFrame * c.channels : INT64_MAX);
    auto streamed = std::make_shared<const AudioClip>(c.channels, frames, source);
    AudioMixer a, b;
    for (AudioMixer* mixer : {&a, &b}) {
      mixer->OpenChannel();
      mixer->SetLoop(1, c.loop);
      mixer->SetPitch(1, c.pitch);
    }
    a.Play(1, held);
    b.Play(1, streamed);
    // Mixes of uneven lengths, so the window's edges fall anywhere inside one.
    int64_t mixed = 0;
    // Lengths run from 700 to 5699 frames, and the mixing goes on past twice the clip's length, so
    // loops wrap and single plays run out.
    for (int mix = 0; mixed < frames * 2 + 5000; ++mix) {
      const int64_t length = 700 + (mix * 977) % 5000;
      const std::vector<float> heard = Mix(a, length);
      const std::vector<float> streamedOut = Mix(b, length);
      // Before the failure the output must match exactly. A mix that spans the failing frame is
      // partly sound and partly silence, so only its playing state and time are checked.
      if (!failing || mixed + length <= c.failFromFrame) {
        ASSERT_EQ(heard, streamedOut) << "mix " << mix;
      } else if (mixed >= c.failFromFrame) {
        // Past the failure only silence is heard.
        for (float sample : streamedOut) ASSERT_EQ(sample, 0.0f) << "mix " << mix;
      }
      // Checked in the failing case too: a stream that stops giving samples must not end the clip
      // early or hold up its time.
      ASSERT_EQ(a.State(1).playing, b.State(1).playing) << "mix " << mix;
      ASSERT_EQ(a.State(1).time, b.State(1).time) << "mix " << mix;
      mixed += length;
    }
    EXPECT_LE(source->largest, static_cast<size_t>(AudioMixer::kWindowFrames * c.channels));
    // By now the single plays have reached their end, and only looping clips may still be playing.
    EXPECT_EQ(c.loop, b.State(1).playing);
  }
}

}  // namespace
}  // namespace engine
