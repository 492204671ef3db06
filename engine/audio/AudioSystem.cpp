/*
 * Owns the mixer and swaps the backend that pulls from it. Install reuses the engine's existing
 * system, so channels already open in its mixer survive a change of backend.
 */
#include "engine/audio/AudioSystem.h"

#include <string>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(const Clock& clock, std::unique_ptr<AudioBackend> backend)
    : clock_(clock) {
  SetBackend(std::move(backend));
}

AudioSystem::~AudioSystem() {
  if (backend_) backend_->Stop();
}

AudioSystem& AudioSystem::Install(Engine& engine, std::unique_ptr<AudioBackend> backend) {
  if (AudioSystem* existing = engine.FindSystem<AudioSystem>()) {
    // Installing again without a backend leaves the current one running.
    if (backend) existing->SetBackend(std::move(backend));
    return *existing;
  }
  return engine.AddSystem(std::make_unique<AudioSystem>(engine.clock(), std::move(backend)));
}

AudioSystem* AudioSystem::Find() {
  Engine* engine = Engine::TryCurrent();
  return engine == nullptr ? nullptr : engine->FindSystem<AudioSystem>();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // The old backend stops before the new one starts, so that the two do not both advance the one
  // audio clock.
  if (backend_) backend_->Stop();
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  // From here on backend_ is not null, which InputPhase and Backend rely on.
  if (!backend_->Start(mixer_)) {
    Log::Error(std::string("The ") + backend_->Name() +
               " audio device could not be started; the game continues without sound");
    backend_ = std::make_unique<SilentAudioBackend>();
    backend_->Start(mixer_);
  }
}

void AudioSystem::InputPhase(Scene& /*scene*/) {
  backend_->FrameElapsed(clock_.unscaledDeltaTime);
}

}  // namespace engine
