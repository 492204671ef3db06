#pragma once

namespace engine {

// The one ear of the game: a master volume over every sound, kept by the running engine's
// audio system (and so lasting across scene loads).
class AudioListener {
 public:
  // 1 when no audio system is installed.
  static float volume();
  // Clamped to [0, 1]. Without an audio system the call is logged and ignored.
  static void SetVolume(float volume);
  // The volume of every sound that is not music (AudioSource::music), under the master volume.
  // 1 when no audio system is installed.
  static float effectsVolume();
  // Clamped to [0, 1]. Without an audio system the call is logged and ignored.
  static void SetEffectsVolume(float volume);
};

}  // namespace engine
