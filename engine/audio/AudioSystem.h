#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

// The engine's sound: one mixer that every audio source plays through and one backend that
// carries the mix to a device (or, headless, only keeps its clock). The audio clock runs on real
// time like a sound card: a game paused with time scale 0 keeps its music going unless it pauses
// the source itself.
class AudioSystem final : public EngineSystem {
 public:
  // Without a backend the system is silent.
  AudioSystem(const Clock& clock, std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioSystem() override;

  // Adds the audio system to `engine`, or returns the one already there. A backend given here
  // replaces the current one (the app installs silently and the window swaps in the device).
  static AudioSystem& Install(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);
  // The running engine's audio system, or nullptr if there is none (or no engine).
  static AudioSystem* Find();

  AudioMixer& Mixer() { return mixer_; }
  AudioBackend& Backend() { return *backend_; }
  // Stops the current backend and starts `backend`; one that fails to start is replaced by the
  // silent backend, with the failure logged.
  void SetBackend(std::unique_ptr<AudioBackend> backend);

  void InputPhase(Scene& scene) override;

 private:
  const Clock& clock_;
  AudioMixer mixer_;
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
