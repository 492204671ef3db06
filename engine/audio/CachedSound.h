#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundCache;

// The samples of a long generated sound (a music track) that is not kept in memory: streamed
// from the sound cache while the sound plays, or made from its recipe and stored there first.
// With no cache, or one that cannot be written, the samples once made are kept instead.
class CachedSound final : public AudioClip::Source {
 public:
  // `file` names the recipe's file in a failure; the recipe has been read without fault.
  CachedSound(std::string name, nlohmann::json recipe, std::string file,
              std::shared_ptr<SoundCache> cache, int channels, int64_t frames);

  std::shared_ptr<const AudioClip::Pcm> Load() override;
  // Plays from the cache's file a piece at a time; a sound the cache lacks is made and stored
  // first. nullptr when the sound is kept in memory instead (Load then gives it).
  std::unique_ptr<AudioClip::Stream> Open() override;
  // Makes the sound ahead of its first play and stores it, unless the cache holds it already.
  void Prepare();

  // Whether the cache has a copy of the sound (of the right length; its samples are checked
  // when it is read).
  bool InCache() const;
  const std::string& name() const { return name_; }

 private:
  std::shared_ptr<const AudioClip::Pcm> Make();
  // Into the cache, or kept when the cache cannot take them.
  void Store(const std::shared_ptr<const AudioClip::Pcm>& samples);

  std::string name_;
  nlohmann::json recipe_;
  std::string file_;
  std::shared_ptr<SoundCache> cache_;
  uint64_t key_;
  int channels_;
  int64_t frames_;
  std::mutex mutex_;
  std::shared_ptr<const AudioClip::Pcm> kept_;
};

}  // namespace engine
