/*
 * Turns note and chord names into frequencies by way of a semitone number. PitchClass takes the
 * letter and accidental off the front, and its callers read the rest as an octave digit or a chord
 * quality. Text that does not fit gives nullopt.
 */
#include "engine/audio/MusicTheory.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

// Semitones of each letter above C.
std::optional<int> LetterSemitone(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
    default:
      return std::nullopt;
  }
}

// The letter and accidental at the start of `name`: semitones above C and how many characters
// they took.
std::optional<std::pair<int, size_t>> PitchClass(std::string_view name) {
  if (name.empty()) return std::nullopt;
  auto semitone = LetterSemitone(name[0]);
  if (!semitone) return std::nullopt;
  if (name.size() > 1 && name[1] == '#') return std::make_pair(*semitone + 1, size_t{2});
  // The result may leave 0 to 11 and is not wrapped, which lands it in the neighbouring octave:
  // "Cb4" is 60 - 1 = 59, the same number as "B3".
  if (name.size() > 1 && name[1] == 'b') return std::make_pair(*semitone - 1, size_t{2});
  return std::make_pair(*semitone, size_t{1});
}

// MIDI-style number: A4 is 69.
double FrequencyOfNumber(int number) {
  return 440.0 * std::pow(2.0, (number - 69) / 12.0);
}

}  // namespace

std::optional<double> NoteFrequency(std::string_view note) {
  auto pitch = PitchClass(note);
  if (!pitch) return std::nullopt;
  const std::string_view octaveText = note.substr(pitch->second);
  // Exactly one digit may follow, so "A" and "A10" are both refused.
  if (octaveText.size() != 1 || octaveText[0] < '0' || octaveText[0] > '8') return std::nullopt;
  const int octave = octaveText[0] - '0';
  // "C#3" gives (3 + 1) * 12 + 1 = 49, about 138.6 Hz.
  return FrequencyOfNumber((octave + 1) * 12 + pitch->first);
}

double Transpose(double frequency, double semitones) {
  return frequency * std::pow(2.0, semitones / 12.0);
}

std::optional<Chord> ChordNamed(std::string_view name, int octave) {
  auto pitch = PitchClass(name);
  if (!pitch) return std::nullopt;
  const std::string_view quality = name.substr(pitch->second);
  struct Quality {
    std::string_view suffix;
    std::vector<int> intervals;
  };
  static const Quality kQualities[] = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},      {"7", {0, 4, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"m7", {0, 3, 7, 10}}, {"sus4", {0, 5, 7}},
      {"sus2", {0, 2, 7}},     {"dim", {0, 3, 6}},    {"add9", {0, 4, 7, 14}},
  };
  // The whole remainder must match, so the table's order does not matter: "Am7" leaves "m7", which
  // is not taken for "m".
  for (const Quality& q : kQualities) {
    if (q.suffix == quality) {
      return Chord{FrequencyOfNumber((octave + 1) * 12 + pitch->first), q.intervals};
    }
  }
  return std::nullopt;
}

}  // namespace engine
