#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class CachedSound;
class LoadContext;
class SoundCache;

// Every sound of the game is generated from a small recipe in content/sounds.json:
//
//   {"sounds": {
//     "Click":  {"type": "tone", "wave": "square", "note": "C6", "seconds": 0.02,
//                "envelope": {"attack": 0.001, "decay": 0.02, "sustain": 0, "release": 0.01}},
//     "Chime":  {"type": "chord", "chord": "Cmaj7", "octave": 5, "seconds": 0.6, "strum": 0.03},
//     "Crash":  {"type": "layers", "parts": [{"at": 0, "type": "noise", "seconds": 0.5,
//                "lowpass": 2000}, {"at": 0.02, "type": "tone", "note": "C2", "toNote": "C1"}]},
//     "Fanfare": {"type": "melody", "tempo": 150, "notes": [["C5", 0.5], ["R", 0.5], ["G5", 2]]},
//     "EngineHum": {"type": "hum", "frequency": 55, "seconds": 2, "harmonics": [1, 0.5, 0.3]},
//     "Music1": {"type": "track", "tempo": 100, "bars": 16, "progression": ["C", "G", "Am", "F"],
//                "parts": [{"role": "pad"}, {"role": "arpeggio", "pattern": [0, 1, 2, 1]},
//                          {"role": "bass", "pattern": "x..x..o."},
//                          {"role": "drums", "kick": "x...x...", "hat": "x.x.x.x."}]}}}
//
// Kinds: tone, chord, noise, melody, hum (a seamless loop), layers (any of the others at given
// start times) and track (a generated piece of music: pad, arpeggio, bass, lead and drum parts
// over a chord progression, one chord a bar). Every recipe may also say "peak" (loudest
// sample, default 0.8), "stereo" (default false, tracks true), "echo": {"delay", "feedback"}
// and "seed" (for the noise). Unknown keys and out-of-range values are errors naming the JSON
// path.

// What a recipe is made into: the clip's samples, or only its length (a run nobody hears: the
// clip plays silence with the same positions and ends, and the recipe is checked just the same).
enum class SoundDetail { Samples, LengthOnly };

// The clip a recipe makes; failures go through the context.
std::shared_ptr<AudioClip> BuildSound(const nlohmann::json& recipe, LoadContext& context,
                                      const std::string& at,
                                      SoundDetail detail = SoundDetail::Samples);

// Sounds longer than this (music) are not held in memory from the start: each is read back
// from the sound cache, or made, when it is played, and let go once nothing plays it.
constexpr double kLongestHeldSound = 10.0;

struct SoundOptions {
  SoundDetail detail = SoundDetail::Samples;
  // Where the long sounds are kept; without one, a long sound is made when first played and
  // then held.
  std::shared_ptr<SoundCache> cache;
};

struct SoundSet {
  int clips = 0;  // registered
  // Long sounds the cache does not hold yet: a SoundMaker makes them ahead of their first play.
  std::vector<std::shared_ptr<CachedSound>> unmade;
};

// Builds every recipe of the file and registers each clip as an asset under its name. Throws
// SceneError naming the file and the faulty value; a faulty file registers nothing.
SoundSet LoadSoundRecipes(const std::string& path, const SoundOptions& options = {});

}  // namespace engine
