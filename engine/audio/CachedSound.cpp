/*
 * Supplies a generated sound from the first place that has it: memory, then the cache, then a
 * build from its recipe. Load, Open and Prepare hold mutex_ through the build, so a second caller
 * waits for the result and does not make the sound again.
 */
#include "engine/audio/CachedSound.h"

#include <exception>
#include <utility>

#include "engine/audio/SoundCache.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/Log.h"
#include "engine/scene/LoadContext.h"

namespace engine {

// The key is computed from the member recipe_, which is declared earlier and so already filled;
// the parameter has been moved from.
CachedSound::CachedSound(std::string name, nlohmann::json recipe, std::string file,
                         std::shared_ptr<SoundCache> cache, int channels, int64_t frames)
    : name_(std::move(name)),
      recipe_(std::move(recipe)),
      file_(std::move(file)),
      cache_(std::move(cache)),
      key_(SoundCache::KeyOf(recipe_)),
      channels_(channels),
      frames_(frames) {}

std::shared_ptr<const AudioClip::Pcm> CachedSound::Make() {
  try {
    LoadContext context(file_);
    return BuildSound(recipe_, context, JsonPath("/sounds", name_))->Samples();
  } catch (const std::exception& failure) {
    Log::Error("The sound \"" + name_ + "\" could not be made: " + failure.what());
    return nullptr;
  }
}

void CachedSound::Store(const std::shared_ptr<const AudioClip::Pcm>& samples) {
  // A failed build stores nothing, so the next request tries again.
  if (samples && (!cache_ || !cache_->Write(name_, key_, channels_, *samples))) kept_ = samples;
}

std::shared_ptr<const AudioClip::Pcm> CachedSound::Load() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (kept_) return kept_;
  if (cache_) {
    if (auto samples = cache_->Read(name_, key_, channels_, frames_)) return samples;
  }
  std::shared_ptr<const AudioClip::Pcm> samples = Make();
  Store(samples);
  return samples;
}

std::unique_ptr<AudioClip::Stream> CachedSound::Open() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (kept_ || !cache_) return nullptr;
  if (auto stream = cache_->Stream(name_, key_, channels_, frames_)) return stream;
  Store(Make());
  // If kept_ is set now, the cache did not take the samples and the caller turns to Load.
  return kept_ ? nullptr : cache_->Stream(name_, key_, channels_, frames_);
}

bool CachedSound::InCache() const {
  return cache_ && cache_->Holds(name_, key_, channels_, frames_);
}

void CachedSound::Prepare() {
  std::lock_guard<std::mutex> lock(mutex_);
  // InCache takes no lock, so it can be called while mutex_ is held.
  if (kept_ || InCache()) return;
  Store(Make());
}

}  // namespace engine
