#pragma once

namespace engine {

// Facts about the sound output.
class AudioSettings {
 public:
  // The audio clock in seconds: how much sound has been mixed since the audio system started.
  // It runs on real time, not game time. 0 when no audio system is installed.
  static double dspTime();
  static int outputSampleRate();
};

}  // namespace engine
