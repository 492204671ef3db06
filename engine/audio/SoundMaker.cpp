/*
 * Prepares the given sounds in list order on one background thread, looking for a stop request
 * before each sound, so a started one completes.
 */
#include "engine/audio/SoundMaker.h"

#include <utility>

namespace engine {

SoundMaker::SoundMaker(std::vector<std::shared_ptr<CachedSound>> sounds)
    : worker_([sounds = std::move(sounds)](std::stop_token stop) {
        for (const std::shared_ptr<CachedSound>& sound : sounds) {
          if (stop.stop_requested()) return;
          sound->Prepare();
        }
      }) {}

void SoundMaker::Finish() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace engine
