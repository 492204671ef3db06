#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioMixer.h"
#include "engine/platform/SdlAudio.h"

namespace engine {
namespace {

// SDL's dummy driver consumes sound at the real rate without a sound card, so the device's own
// thread must be what moves the mixer's clock.
TEST(SdlAudioTest, DevicePullsTheMixerOnItsOwnThreadUntilStopped) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioMixer mixer;
  SdlAudio audio;
  ASSERT_TRUE(audio.Start(mixer));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double afterPlaying = mixer.Clock();
  EXPECT_GT(afterPlaying, 0.1);
  EXPECT_LT(afterPlaying, 1.0);

  audio.Stop();
  const double stoppedAt = mixer.Clock();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(mixer.Clock(), stoppedAt) << "the device still pulls after Stop";
}

}  // namespace
}  // namespace engine
