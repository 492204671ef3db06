#pragma once

#include <cstdint>

#include "engine/audio/SoundCanvas.h"
#include "engine/audio/SoundRecipe.h"

namespace engine::recipes {

// A music track from its recipe: a tempo, a chord progression one chord a bar, and parts (pad,
// arpeggio, bass, lead, drums) that each play over a stretch of bars.
//
//   {"type": "track", "tempo": 100, "bars": 16, "progression": ["C", "G", "Am", "F"],
//    "parts": [{"role": "pad", "octave": 3}, {"role": "drums", "fromBar": 4}]}
SoundCanvas BuildTrack(RecipeObject& recipe, uint32_t seed);

}  // namespace engine::recipes
