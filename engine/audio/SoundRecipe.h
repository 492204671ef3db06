#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Envelope.h"
#include "engine/audio/SoundCanvas.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/StrictObject.h"

// What the readers of sound recipes share: the simple sounds in SoundRecipes.cpp, the music
// tracks in MusicTrack.cpp.
namespace engine::recipes {

using json = nlohmann::json;

constexpr double kLongestSound = 120.0;
// All the samples one sound may ask for, its parts and layers together: a small file must not
// be able to ask for gigabytes.
constexpr double kSampleBudgetSeconds = 4 * kLongestSound;

// What one sound has left to spend on samples, and whether it only measures them (a sound
// nobody will hear needs its length, not its samples).
struct SoundBudget {
  int64_t framesLeft = static_cast<int64_t>(kSampleBudgetSeconds * SoundCanvas::kFrequency);
  bool measuring = false;
};

// One sound recipe, or a part of one, read strictly; a part spends from the same sample budget
// as its whole and stands one level deeper.
class RecipeObject : public StrictObject {
 public:
  RecipeObject(const json& value, LoadContext& context, std::string at)
      : StrictObject(value, context, std::move(at)) {}
  RecipeObject(const json& value, const RecipeObject& whole, std::string at)
      : StrictObject(value, whole.context(), std::move(at)) {
    budget_ = whole.budget_;
    depth_ = whole.depth_ + 1;
  }

  void SpendFrom(SoundBudget& budget) { budget_ = &budget; }
  SoundBudget* budget() const { return budget_; }
  int depth() const { return depth_; }

  const json& Raw(std::string_view key) { return Value(key); }
  std::string Path(std::string_view key) const { return At(key); }

 private:
  SoundBudget* budget_ = nullptr;
  int depth_ = 0;
};

// The sound of a voice: wave, envelope, volume, pan, low-pass and vibrato, each falling back
// on what `defaults` holds.
ToneSpec ReadVoice(RecipeObject& recipe, ToneSpec defaults);
ToneSpec Defaults(Waveform wave, Envelope envelope, float volume, float lowpass = 0.0f);
// A canvas long enough for `seconds` of sound; the hard limit keeps a typo from asking for
// hours of audio.
SoundCanvas Canvas(RecipeObject& recipe, double seconds, uint32_t seed);

struct TimedNote {
  std::optional<double> frequency;  // nothing: a rest
  double beats = 1.0;
};

std::vector<TimedNote> ReadNotes(const json& notes, LoadContext& context, const std::string& at);
// Plays `notes` from `start`, again and again until `until` when `repeat` is set.
void PlayNotes(SoundCanvas& canvas, const std::vector<TimedNote>& notes, ToneSpec tone,
               double start, double until, double beatSeconds, double legato, bool repeat,
               double harmony);

}  // namespace engine::recipes
