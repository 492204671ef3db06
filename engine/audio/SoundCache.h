#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// Generated sounds kept on disk between plays and between runs, one file per sound, named after
// the sound and keyed by its recipe's content and the generator's version: a changed recipe, or
// a build that makes different samples from the same recipe, never plays an older sound. A file
// is written whole or not at all (a temporary file renamed into place) and checked when read
// (its shape, its length and a checksum of its samples): a damaged, short or foreign file is
// logged and read as missing, so the sound is made again and replaces it. Nothing here is ever
// fatal: a folder that cannot be written is logged once and the game keeps its sounds in memory.
// Safe to use from several threads.
class SoundCache {
 public:
  // Raised whenever a change to the synthesis changes the samples a recipe makes.
  static constexpr uint32_t kGeneratorVersion = 1;

  explicit SoundCache(std::filesystem::path folder);

  // The user's cache folder for the game: $XDG_CACHE_HOME/drivetown, or ~/.cache/drivetown.
  static std::filesystem::path DefaultFolder();
  // Where the sounds go inside a cache folder such as DefaultFolder().
  static std::filesystem::path SoundsIn(const std::filesystem::path& cacheFolder) {
    return cacheFolder / "sounds";
  }

  // What a recipe's sound is filed under.
  static uint64_t KeyOf(const nlohmann::json& recipe);
  std::filesystem::path FileOf(std::string_view name, uint64_t key) const;

  // Whether a file of the right length is there (its samples are checked when it is read).
  bool Holds(std::string_view name, uint64_t key, int channels, int64_t frames) const;
  // The sound's samples; nullptr when the cache has no good copy (a bad one is logged).
  std::shared_ptr<const AudioClip::Pcm> Read(std::string_view name, uint64_t key, int channels,
                                             int64_t frames) const;
  // A stream of the sound's samples from its file, checked whole first without holding them;
  // nullptr when the cache has no good copy (a bad one is logged).
  std::unique_ptr<AudioClip::Stream> Stream(std::string_view name, uint64_t key, int channels,
                                            int64_t frames) const;
  // Stores the samples, replacing any other copy of the sound; false when they could not be
  // written (logged the first time only).
  bool Write(std::string_view name, uint64_t key, int channels, const AudioClip::Pcm& samples);

 private:
  // The sound's file, open, once its shape, length and checksum are found good; nullptr
  // otherwise (a bad file logged). With `whole`, its samples are read into it on the way;
  // without, the check reads a piece at a time and holds none of them.
  std::unique_ptr<AudioClip::Stream> OpenChecked(std::string_view name, uint64_t key, int channels,
                                                 int64_t frames, AudioClip::Pcm* whole) const;
  void CannotWrite(const std::string& why);

  std::filesystem::path folder_;
  std::atomic<bool> toldCannotWrite_{false};
  std::atomic<uint32_t> temporaries_{0};
};

}  // namespace engine
