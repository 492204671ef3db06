#pragma once

namespace engine {

class AudioMixer;

// Where the mixed sound goes. A sound-card backend pulls AudioMixer::Render from its own
// callback thread (the mixer locks itself); the silent backend advances the mixer on the
// game's clock instead. The audio system owns exactly one backend at a time.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // From now on the backend feeds on `mixer`, until Stop. Returns false (after logging why)
  // when the device cannot be opened; the audio system then falls back to the silent backend.
  virtual bool Start(AudioMixer& mixer) = 0;
  // After this returns the backend never touches the mixer again.
  virtual void Stop() = 0;
  // Once per frame, on the game thread, with the frame's real (unscaled) length. A device that
  // pulls on its own thread has nothing to do here.
  virtual void FrameElapsed(double realSeconds) = 0;
  // For logs: "silent", "sdl".
  virtual const char* Name() const = 0;
};

}  // namespace engine
