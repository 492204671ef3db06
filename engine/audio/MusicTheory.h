#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Names of notes and chords as sound recipes write them.

// "A4" → 440 Hz, "C#3", "Eb5"; octaves 0 to 8. Nothing for anything else.
std::optional<double> NoteFrequency(std::string_view note);
// The frequency `semitones` above (or below) `frequency`.
double Transpose(double frequency, double semitones);

struct Chord {
  double rootFrequency = 0.0;  // in the octave the recipe asks for
  std::vector<int> intervals;  // semitones above the root, the root (0) first
};

// "C", "Am", "G7", "Fmaj7", "Dm7", "Esus4", "Bdim", "F#m" at `octave`. Nothing for a name that
// is not one of these.
std::optional<Chord> ChordNamed(std::string_view name, int octave);

}  // namespace engine
