/*
 * Builds a music track from a recipe by laying the notes and hits of its parts onto one canvas.
 * BuildTrack first works out the bar and beat lengths and the chords, because the parts place
 * their sounds by them. Pad, arpeggio and bass follow the chord of each bar, while lead and drums
 * use only the timing. Parts cover the bars from `from` up to, but not including, `to`, counted
 * from the start of the track.
 */
#include "engine/audio/MusicTrack.h"

#include <string>
#include <vector>

#include "engine/audio/MusicTheory.h"
#include "engine/scene/Fields.h"

namespace engine::recipes {

namespace {

// The chords of a track, one a bar, repeated over its length.
struct TrackFrame {
  double barSeconds;
  double beatSeconds;
  int bars;
  std::vector<Chord> chords;

  const Chord& ChordOfBar(int bar) const {
    // Counts from the start of the track and not of the part, so parts that enter late still agree
    // on the chord: with four chords, bar 6 has the one at index 2.
    return chords[static_cast<size_t>(bar) % chords.size()];
  }
};

// A chord tone by index: 0, 1, 2 are the chord's notes, 3 the root an octave up, and so on.
double ChordTone(const Chord& chord, int index, int octaveShift) {
  const int size = static_cast<int>(chord.intervals.size());
  // Division rounds toward zero, so a negative index is shifted first to round down. For three
  // notes, -1 gives (-1 - 3 + 1) / 3 = -1, the octave below, and -3 also gives -1.
  const int octave = (index >= 0 ? index / size : (index - size + 1) / size) + octaveShift;
  // The remainder of a negative index is negative or zero; adding the size brings it into range,
  // so -1 of three notes picks note 2.
  const int within = ((index % size) + size) % size;
  return Transpose(chord.rootFrequency, chord.intervals[within] + 12.0 * octave);
}

void AddPad(SoundCanvas& canvas, const TrackFrame& frame, RecipeObject& part, int from, int to,
            int octave) {
  ToneSpec tone =
      ReadVoice(part, Defaults(Waveform::Triangle, {0.4f, 0.5f, 0.7f, 0.6f}, 0.15f, 1500.0f));
  // Saved because the loop overwrites tone.pan, and each offset must start from the part's own
  // position.
  const float centre = tone.pan;
  for (int bar = from; bar < to; ++bar) {
    const Chord& chord = frame.ChordOfBar(bar);
    for (size_t i = 0; i < chord.intervals.size(); ++i) {
      tone.start = bar * frame.barSeconds;
      // The last twentieth of the bar is left to the release; a longer one blends into the next
      // chord.
      tone.held = frame.barSeconds * 0.95;
      // BuildTrack reads chords in octave 4, so the difference is the shift: the pad's default of
      // 3 plays one octave lower.
      tone.frequency = ChordTone(chord, static_cast<int>(i), octave - 4);
      // Spreads the notes from left to right: three of them get -0.4, 0 and 0.4. The max avoids
      // dividing by zero for a chord of one note.
      const float spread = -0.4f + 0.8f * i / std::max<size_t>(1, chord.intervals.size() - 1);
      tone.pan = std::clamp(centre + spread, -1.0f, 1.0f);
      canvas.AddTone(tone);
    }
  }
}

void AddArpeggio(SoundCanvas& canvas, const TrackFrame& frame, RecipeObject& part, int from, int to,
                 int octave) {
  std::vector<int> pattern;
  const json& list = part.Array("pattern");
  for (size_t i = 0; i < list.size(); ++i) {
    int index = 0;
    ReadValue(list[i], index, part.context(), JsonPath(part.Path("pattern"), i));
    // For a three-note chord, -8 is its middle note three octaves down and 16 the same note five
    // octaves up.
    if (index < -8 || index > 16) part.FailAt("pattern", "chord-tone indices are from -8 to 16");
    pattern.push_back(index);
  }
  ToneSpec tone = ReadVoice(part, Defaults(Waveform::Sine, {0.003f, 0.15f, 0.3f, 0.12f}, 0.25f));
  const double legato = part.Number("legato", 0.6, 0.05, 1.0);
  // The pattern fills one bar whatever its length, so more entries play faster: 8 in a bar of 2
  // seconds are 0.25 apart, and a legato of 0.6 holds each for 0.15.
  const double step = frame.barSeconds / pattern.size();
  for (int bar = from; bar < to; ++bar) {
    for (size_t i = 0; i < pattern.size(); ++i) {
      tone.start = bar * frame.barSeconds + step * i;
      tone.held = step * legato;
      tone.frequency = ChordTone(frame.ChordOfBar(bar), pattern[i], octave - 4);
      canvas.AddTone(tone);
    }
  }
}

void AddBass(SoundCanvas& canvas, const TrackFrame& frame, RecipeObject& part, int from, int to,
             int octave) {
  const std::string pattern = part.Text("pattern", "x...x...");
  // Emptiness is tested on its own because find_first_not_of finds nothing wrong in an empty
  // string, and the size divides the bar below.
  if (pattern.empty() || pattern.find_first_not_of("xo8.") != std::string::npos) {
    part.FailAt("pattern",
                "a bass pattern is made of x (root), o (fifth), 8 (octave) and . (rest)");
  }
  ToneSpec tone =
      ReadVoice(part, Defaults(Waveform::Triangle, {0.005f, 0.2f, 0.6f, 0.08f}, 0.4f, 900.0f));
  const double legato = part.Number("legato", 0.8, 0.05, 1.0);
  const double step = frame.barSeconds / pattern.size();
  for (int bar = from; bar < to; ++bar) {
    const Chord& chord = frame.ChordOfBar(bar);
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] == '.') continue;
      // A note lasts until the next one in the pattern.
      size_t next = i + 1;
      while (next < pattern.size() && pattern[next] == '.') ++next;
      // The fifth is a fixed 7 semitones above the root, not taken from the chord's intervals.
      const double semitones = pattern[i] == 'o' ? 7.0 : pattern[i] == '8' ? 12.0 : 0.0;
      tone.start = bar * frame.barSeconds + step * i;
      // The search for the next note ends with the pattern, so no note is held past its bar. In
      // "x...x..." over 2 seconds the step is 0.25, and the first note is held 0.25 * 4 * 0.8 =
      // 0.8 seconds.
      tone.held = step * (next - i) * legato;
      tone.frequency = Transpose(chord.rootFrequency, semitones + 12.0 * (octave - 4));
      canvas.AddTone(tone);
    }
  }
}

void AddLead(SoundCanvas& canvas, const TrackFrame& frame, RecipeObject& part, int from, int to) {
  const std::vector<TimedNote> notes =
      ReadNotes(part.Array("notes"), part.context(), part.Path("notes"));
  const ToneSpec tone =
      ReadVoice(part, Defaults(Waveform::Square, {0.01f, 0.1f, 0.6f, 0.1f}, 0.2f, 3000.0f));
  const double legato = part.Number("legato", 0.85, 0.05, 1.0);
  const double harmony = part.Number("harmony", 0.0, -24.0, 24.0);
  const bool repeat = part.Flag("repeat", true);
  // The melody brings its own notes, so it gets the part's span in seconds and the beat length but
  // not the chords.
  PlayNotes(canvas, notes, tone, from * frame.barSeconds, to * frame.barSeconds, frame.beatSeconds,
            legato, repeat, harmony);
}

void AddDrums(SoundCanvas& canvas, const TrackFrame& frame, RecipeObject& part, int from, int to) {
  const float volume = part.Float("volume", 0.5f, 0.0, 1.0);
  struct Line {
    const char* key;
    Drum drum;
    float pan;
  };
  for (const Line& line : {Line{"kick", Drum::Kick, 0.0f}, Line{"snare", Drum::Snare, 0.1f},
                           Line{"hat", Drum::Hat, -0.25f}}) {
    // A drum that is left out stays silent, but one that is named needs a pattern.
    if (!part.Has(line.key)) continue;
    const std::string pattern = part.Text(line.key, "");
    if (pattern.empty() || pattern.find_first_not_of("xo.") != std::string::npos) {
      part.FailAt(line.key, "a drum pattern is made of x (hit), o (soft hit) and . (rest)");
    }
    // Worked out for each drum, so patterns of different lengths share a bar: 4 kick steps line up
    // with every second one of 8 hat steps.
    const double step = frame.barSeconds / pattern.size();
    for (int bar = from; bar < to; ++bar) {
      for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '.') continue;
        const float hit = pattern[i] == 'x' ? volume : volume * 0.5f;
        canvas.AddDrum(line.drum, bar * frame.barSeconds + step * i, hit, line.pan);
      }
    }
  }
}

}  // namespace

SoundCanvas BuildTrack(RecipeObject& recipe, uint32_t seed) {
  TrackFrame frame;
  const double tempo = recipe.Number("tempo", 100.0, 30.0, 300.0);
  const int beatsPerBar = recipe.Integer("beatsPerBar", 4, 1, 16);
  frame.bars = recipe.Integer("bars", 16, 1, 256);
  // At tempo 100 a beat is 0.6 seconds; four beats make a bar of 2.4, and 16 bars ask for a canvas
  // of 38.4.
  frame.beatSeconds = 60.0 / tempo;
  frame.barSeconds = frame.beatSeconds * beatsPerBar;
  const json& progression = recipe.Array("progression");
  for (size_t i = 0; i < progression.size(); ++i) {
    const std::string at = JsonPath(recipe.Path("progression"), i);
    std::string name;
    ReadValue(progression[i], name, recipe.context(), at);
    // Octave 4 is the base that the parts subtract from their own octave, so the two must change
    // together.
    auto chord = ChordNamed(name, 4);
    if (!chord) recipe.context().Fail(at, "\"" + name + "\" is not a chord");
    frame.chords.push_back(*chord);
  }
  SoundCanvas canvas = Canvas(recipe, frame.bars * frame.barSeconds, seed);
  const json& parts = recipe.Array("parts");
  for (size_t i = 0; i < parts.size(); ++i) {
    RecipeObject part(parts[i], recipe, JsonPath(recipe.Path("parts"), i));
    const std::string role = part.Text("role", "");
    const int from = part.Integer("fromBar", 0, 0, frame.bars);
    // The lower bound is `from`, so a part cannot end before it begins; equal values give it no
    // bars.
    const int to = part.Integer("toBar", frame.bars, from, frame.bars);
    if (role == "pad") {
      // The octave is read per role because default and range differ, and lead and drums have
      // none.
      AddPad(canvas, frame, part, from, to, part.Integer("octave", 3, 1, 7));
    } else if (role == "arpeggio") {
      AddArpeggio(canvas, frame, part, from, to, part.Integer("octave", 4, 1, 7));
    } else if (role == "bass") {
      AddBass(canvas, frame, part, from, to, part.Integer("octave", 2, 0, 5));
    } else if (role == "lead") {
      AddLead(canvas, frame, part, from, to);
    } else if (role == "drums") {
      AddDrums(canvas, frame, part, from, to);
    } else {
      part.FailAt("role",
                  "a track part is a pad, arpeggio, bass, lead or drums, not \"" + role + "\"");
    }
    part.Finish();
  }
  return canvas;
}

}  // namespace engine::recipes
