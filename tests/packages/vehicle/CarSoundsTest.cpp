/*
 * Checks the car's sounds at two levels. A table test calls Levels directly, with no engine
 * running, to pin down how driving figures become pitch and volume. The fixture tests attach the
 * sounds to a real car, drive it, and read the audio sources and the number of sounding voices.
 * Clips are made in memory, so the lengths that the voice counting relies on are set right here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CarFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "packages/vehicle/CarSounds.h"

namespace vehicle::testing {
namespace {

// Expected pitch is revs over the reference, 900 / 1200 = 0.75, with a floor of 0.3 for a stalled
// engine. Engine volume runs evenly from idle to full throttle, so half throttle gives (0.35 +
// 0.8) / 2 = 0.575.
TEST(CarSoundLevelsTest, PitchFollowsTheRevsAndTheTyresOnlySquealWhenPushed) {
  CarSounds sounds;  // default tuning: idle 0.35, full throttle 0.8, reference 1200 rpm
  struct Case {
    const char* what;
    float rpm, throttle, speed, deceleration, slide;
    bool handbrake;
    float pitch, volume, tyres;
  };
  // The squeal ramps up between decelerations of 5.5 and 11 to a top volume of 0.7: 8.25 is
  // halfway and gives 0.35, while 9.5 gives 0.7 * 4 / 5.5. Below walking pace it is silent, and
  // backing up at -5 squeals too, so the size of the speed counts and not its sign.
  const std::vector<Case> cases = {
      {"idling", 900, 0, 0, 0, 0, false, 0.75f, 0.35f, 0},
      {"half throttle", 3000, 0.5f, 10, 0, 0, false, 2.5f, 0.575f, 0},
      {"flat out near the change-up", 5600, 1, 20, 0, 0, false, 4.6667f, 0.8f, 0},
      {"gentle stop", 1500, 0, 10, 3, 0, false, 1.25f, 0.35f, 0},
      {"emergency stop", 1500, 0, 12, 9.5f, 0, false, 1.25f, 0.35f, 0.7f * 4.0f / 5.5f},
      {"hardest stop", 1500, 0, 12, 11, 0, false, 1.25f, 0.35f, 0.7f},
      {"hard stop at a crawl", 1000, 0, 2, 9.5f, 0, false, 1000.0f / 1200.0f, 0.35f, 0},
      {"backing up hard", 2000, 0, -5, 8.25f, 0, false, 2000.0f / 1200.0f, 0.35f, 0.35f},
      {"handbrake at speed", 2000, 0, 14, 0, 0, true, 2000.0f / 1200.0f, 0.35f, 0.7f},
      {"handbrake while parked", 900, 0, 0, 0, 0, true, 0.75f, 0.35f, 0},
      {"sliding wide", 4000, 1, 15, 0, 3.75f, false, 4000.0f / 1200.0f, 0.8f, 0.35f},
      {"stalled revs stay audible", 0, 0, 0, 0, 0, false, 0.3f, 0.35f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CarSoundLevels levels =
        sounds.Levels(c.rpm, c.throttle, c.speed, c.deceleration, c.slide, c.handbrake);
    EXPECT_NEAR(levels.enginePitch, c.pitch, 1e-3);
    EXPECT_NEAR(levels.engineVolume, c.volume, 1e-4);
    EXPECT_NEAR(levels.tyreVolume, c.tyres, 1e-4);
    EXPECT_GE(levels.tyrePitch, 0.9f);
  }
}

std::shared_ptr<engine::AudioClip> Loop(double seconds) {
  return std::make_shared<engine::AudioClip>(
      1, std::vector<int16_t>(static_cast<size_t>(seconds * engine::AudioClip::kFrequency), 1000));
}

// The fixture's car with its sounds wired as the car prefabs wire them.
class CarSoundsTest : public CarFixture {
 protected:
  void SetUp() override {
    // Installed ahead of the base set-up, so audio is already in the engine when the scene loads
    // and the car first runs.
    engine::AudioSystem::Install(engine_);
    CarFixture::SetUp();
    auto source = [&](const char* name, std::shared_ptr<engine::AudioClip> clip) {
      engine::GameObject& object = scene().CreateObject(name, &car_->gameObject());
      auto& audio = object.AddComponent<engine::AudioSource>();
      // Whether a loop plays is left to CarSounds; a source starting by itself would hide a
      // failure to start it.
      audio.SetPlayOnAwake(false);
      // The effects source gets no clip of its own, as the tick, tock and crash clips are handed
      // to CarSounds below.
      if (clip) audio.SetClip(clip);
      return engine::Ref<engine::AudioSource>(&audio);
    };
    sounds_ = &car_->gameObject().AddComponent<CarSounds>();
    sounds_->engineSource = source("Engine", hum_);
    sounds_->tyreSource = source("Tyres", squeal_);
    sounds_->effectSource = source("Effects", nullptr);
    sounds_->tick = tick_;
    sounds_->tock = tick_;
    sounds_->crash = tick_;
    Seconds(0.5);
  }

  int Voices() { return engine::AudioSystem::Find()->Mixer().SoundingVoices(); }

  CarSounds* sounds_ = nullptr;
  std::shared_ptr<engine::AudioClip> hum_ = Loop(1.0);
  std::shared_ptr<engine::AudioClip> squeal_ = Loop(1.0);
  // At 0.02 s this outlasts one frame of about 0.0167 s, so a count taken after the frame can
  // catch it, yet it is long over by the next blink change a third of a second later.
  std::shared_ptr<engine::AudioClip> tick_ = Loop(0.02);
};

TEST_F(CarSoundsTest, TheEngineIdlesThenRevsWithTheCarAndTheTyresSquealOnlyUnderHardBraking) {
  engine::AudioSource& engine = *sounds_->engineSource;
  engine::AudioSource& tyres = *sounds_->tyreSource;
  EXPECT_TRUE(engine.isPlaying());
  EXPECT_TRUE(engine.loop());
  EXPECT_TRUE(tyres.isPlaying());  // looping silently, ready to be heard
  EXPECT_NEAR(engine.volume(), sounds_->idleVolume, 0.02f);
  // The car idles steadily here, hence the tight tolerance; under throttle the revs keep moving
  // and the later check is looser.
  EXPECT_NEAR(engine.pitch(), car_->EngineRpm() / sounds_->referenceRpm, 1e-3);
  EXPECT_EQ(tyres.volume(), 0.0f);
  const float idlePitch = engine.pitch();

  Drive(1.0f, 0.0f, 0.0f, 3.0);
  EXPECT_GT(engine.pitch(), idlePitch * 2.0f);
  EXPECT_NEAR(engine.pitch(), car_->EngineRpm() / sounds_->referenceRpm, 0.05f);
  EXPECT_NEAR(engine.volume(), sounds_->fullThrottleVolume, 0.02f);
  EXPECT_LT(sounds_->tyreAmount(), 0.05f);  // pulling away on a straight is quiet

  // Full brakes from speed: the squeal comes at once and fades once the car has stopped.
  ASSERT_GT(car_->ForwardSpeed(), 10.0f);
  // Kept short so the car is still moving fast when the squeal is read.
  Drive(0.0f, 1.0f, 0.0f, 0.3);
  EXPECT_GT(sounds_->tyreAmount(), 0.2f);
  EXPECT_GT(tyres.volume(), 0.1f);
  Drive(0.0f, 1.0f, 0.0f, 3.0);
  Drive(0.0f, 0.0f, 0.0f, 1.0);
  EXPECT_LT(car_->CurrentSpeed(), 1.0f);
  EXPECT_LT(tyres.volume(), 0.02f);
}

TEST_F(CarSoundsTest, IndicatorTicksWithItsLampAndThePauseHoldsTheLoops) {
  const int quiet = Voices();  // the two loops
  car_->SetSignal(Side::Left, true);
  engine_.RunFrames(1, kFrame);
  EXPECT_EQ(Voices(), quiet + 1);  // the tick as the lamp lights
  // 1.5 blinks a second: two ticks and two tocks in the next 1.4 s, each short.
  int heard = 0;
  // Counts rises in the number of voices from one frame to the next. This equals the number of
  // sounds because each clip ends before the next one starts.
  int before = Voices();
  // 84 frames are 1.4 s. The lamp changes every 1/3 s, at about 0.33, 0.67, 1.0 and 1.33 s, which
  // makes four sounds.
  for (int frame = 0; frame < 84; ++frame) {
    engine_.RunFrames(1, kFrame);
    if (Voices() > before) ++heard;
    before = Voices();
  }
  EXPECT_EQ(heard, 4);
  car_->SetSignal(Side::Left, false);
  Seconds(1.0);
  EXPECT_EQ(Voices(), quiet);

  // The time scale is static and outlives this test. The check below is an EXPECT and not an
  // ASSERT, so a failure still reaches the line that sets the scale back to 1.
  engine::Time::SetTimeScale(0.0f);
  engine_.RunFrames(2, kFrame);
  EXPECT_TRUE(sounds_->engineSource->isPaused());
  engine::Time::SetTimeScale(1.0f);
  engine_.RunFrames(2, kFrame);
  EXPECT_TRUE(sounds_->engineSource->isPlaying());

  // Disabling the sounds silences the loops; enabling them again brings them back.
  sounds_->SetEnabled(false);
  EXPECT_FALSE(sounds_->engineSource->isPlaying());
  sounds_->SetEnabled(true);
  EXPECT_TRUE(sounds_->engineSource->isPlaying());
}

}  // namespace
}  // namespace vehicle::testing
