#pragma once

#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include "engine/audio/CachedSound.h"
#include "engine/core/EngineSystem.h"

namespace engine {

// Makes the long sounds the cache does not hold yet on a thread of its own, one at a time, while
// the game starts and runs, so their first play reads them back instead of waiting for them, and
// only one half-made sound is in memory at once. Removing it (or the engine ending) lets the
// sound being made finish and skips the rest.
class SoundMaker final : public EngineSystem {
 public:
  explicit SoundMaker(std::vector<std::shared_ptr<CachedSound>> sounds);

  // Waits until every sound is made (tests).
  void Finish();

 private:
  std::jthread worker_;
};

}  // namespace engine
