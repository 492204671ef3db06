/*
 * Turns JSON recipes into audio clips and registers them as assets. LoadSoundRecipes first sends
 * each recipe through BuildSound to measure it, then, when samples are wanted, makes the short
 * ones on several threads and wraps the long ones in a CachedSound. BuildSound sets up one sample
 * budget and calls BuildCanvas, which picks a builder by type; the builders here read their
 * fields, reserve room through Canvas and then draw. Layers call BuildCanvas again for each part,
 * all spending from the same budget. Measuring follows the same path with canvases that hold no
 * samples.
 */
#include "engine/audio/SoundRecipes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/CachedSound.h"
#include "engine/audio/MusicTheory.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundCanvas.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/scene/Fields.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/StrictObject.h"

namespace engine {

namespace recipes {

Waveform ReadWave(RecipeObject& recipe, Waveform fallback) {
  static const EnumNames<Waveform> kNames = {{"sine", Waveform::Sine},
                                             {"triangle", Waveform::Triangle},
                                             {"square", Waveform::Square},
                                             {"saw", Waveform::Saw}};
  if (!recipe.Has("wave")) return fallback;
  Waveform wave = fallback;
  Codec<Waveform>(kNames).Read(recipe.Raw("wave"), wave, recipe.context(), recipe.Path("wave"));
  return wave;
}

// Each missing key falls back on its own, so an envelope that gives just a release keeps the
// attack, decay and sustain of the kind of sound being read.
Envelope ReadEnvelope(RecipeObject& recipe, Envelope fallback) {
  if (!recipe.Has("envelope")) return fallback;
  RecipeObject shape(recipe.Raw("envelope"), recipe.context(), recipe.Path("envelope"));
  Envelope envelope;
  envelope.attack = shape.Float("attack", fallback.attack, 0.0, 10.0);
  envelope.decay = shape.Float("decay", fallback.decay, 0.0, 10.0);
  envelope.sustain = shape.Float("sustain", fallback.sustain, 0.0, 1.0);
  envelope.release = shape.Float("release", fallback.release, 0.0, 10.0);
  shape.Finish();
  return envelope;
}

// Takes a number as hertz or a string as a note name. The range check here is for numbers; names
// are left to NoteFrequency.
double ReadPitch(const json& value, LoadContext& context, const std::string& at) {
  if (value.is_number()) {
    const double frequency = value.get<double>();
    if (frequency < 20.0 || frequency > 20000.0) {
      context.Fail(at, "a frequency is from 20 to 20000 Hz");
    }
    return frequency;
  }
  std::string name;
  ReadValue(value, name, context, at);
  auto frequency = NoteFrequency(name);
  if (!frequency)
    context.Fail(at, "\"" + name + "\" is not a note (write \"A4\", \"C#3\", \"Eb5\")");
  return *frequency;
}

// "note" or "frequency" (and "toNote" / "toFrequency" for a slide).
double ReadTonePitch(RecipeObject& recipe, std::string_view noteKey, std::string_view frequencyKey,
                     double fallback) {
  // The note key wins when both are present. Either key takes a number or a name, as both go
  // through ReadPitch.
  if (recipe.Has(noteKey))
    return ReadPitch(recipe.Raw(noteKey), recipe.context(), recipe.Path(noteKey));
  if (recipe.Has(frequencyKey)) {
    return ReadPitch(recipe.Raw(frequencyKey), recipe.context(), recipe.Path(frequencyKey));
  }
  return fallback;
}

void ReadVibrato(RecipeObject& recipe, ToneSpec& tone) {
  if (!recipe.Has("vibrato")) return;
  RecipeObject vibrato(recipe.Raw("vibrato"), recipe.context(), recipe.Path("vibrato"));
  // An empty vibrato object still turns the effect on, at 5 Hz and 15 cents; leaving the key out
  // keeps what the tone already had.
  tone.vibratoRate = vibrato.Float("rate", 5.0f, 0.1, 20.0);
  tone.vibratoCents = vibrato.Float("cents", 15.0f, 0.0, 100.0);
  vibrato.Finish();
}

// The sound of a voice: wave, envelope, volume, pan, low-pass and vibrato, each falling back
// on what `defaults` holds.
ToneSpec ReadVoice(RecipeObject& recipe, ToneSpec defaults) {
  // Start, held time and pitch pass through from the defaults untouched; the builders set them
  // afterwards.
  ToneSpec tone = defaults;
  tone.wave = ReadWave(recipe, defaults.wave);
  tone.envelope = ReadEnvelope(recipe, defaults.envelope);
  tone.volume = recipe.Float("volume", defaults.volume, 0.0, 1.0);
  tone.pan = recipe.Float("pan", defaults.pan, -1.0, 1.0);
  tone.lowpass = recipe.Float("lowpass", defaults.lowpass, 0.0, 20000.0);
  ReadVibrato(recipe, tone);
  return tone;
}

ToneSpec Defaults(Waveform wave, Envelope envelope, float volume, float lowpass) {
  ToneSpec tone;
  tone.wave = wave;
  tone.envelope = envelope;
  tone.volume = volume;
  tone.lowpass = lowpass;
  return tone;
}

// A canvas long enough for `seconds` of sound; the hard limit keeps a typo from asking for
// hours of audio.
SoundCanvas Canvas(RecipeObject& recipe, double seconds, uint32_t seed) {
  if (seconds > kLongestSound) recipe.Fail("the sound would last longer than 120 seconds");
  // The frames are spent before the measuring check below, so a measuring run fails on an
  // oversized recipe just as a drawing run would. Layers pay for their parts and for the canvas
  // they are mixed into: four parts of 100 seconds, all starting at 0, need 400 + 100 = 500
  // seconds and go over the 480 allowed.
  SoundBudget* budget = recipe.budget();
  if (budget != nullptr) {
    budget->framesLeft -= static_cast<int64_t>(std::ceil(seconds * SoundCanvas::kFrequency));
    if (budget->framesLeft < 0) {
      recipe.Fail("the sound's parts and layers would need more than " +
                  std::to_string(static_cast<int>(kSampleBudgetSeconds)) +
                  " seconds of samples in all");
    }
  }
  if (budget != nullptr && budget->measuring) return SoundCanvas::Measuring(seconds);
  return SoundCanvas(seconds, seed);
}

// Declared ahead because BuildLayers and BuildCanvas call each other.
SoundCanvas BuildCanvas(RecipeObject& recipe, uint32_t seed);

SoundCanvas BuildTone(RecipeObject& recipe, uint32_t seed) {
  ToneSpec tone = ReadVoice(recipe, ToneSpec{});
  tone.frequency = ReadTonePitch(recipe, "note", "frequency", 440.0);
  // An end frequency of 0 means no slide, so a recipe without either key holds its pitch.
  tone.endFrequency = ReadTonePitch(recipe, "toNote", "toFrequency", 0.0);
  tone.held = recipe.Number("seconds", 0.2, 0.001, kLongestSound);
  // The release sounds after the held time and needs room of its own: 0.02 seconds held with a
  // 0.01 release takes a canvas of 0.03.
  SoundCanvas canvas = Canvas(recipe, tone.held + tone.envelope.release, seed);
  canvas.AddTone(tone);
  return canvas;
}

SoundCanvas BuildChord(RecipeObject& recipe, uint32_t seed) {
  std::vector<double> pitches;
  // A chord name takes precedence; "notes" is read only when there is none.
  if (recipe.Has("chord")) {
    const std::string name = recipe.Text("chord", "");
    const int octave = recipe.Integer("octave", 4, 0, 8);
    auto chord = ChordNamed(name, octave);
    if (!chord)
      recipe.FailAt("chord", "\"" + name + "\" is not a chord (write \"C\", \"Am\", \"G7\")");
    for (int interval : chord->intervals)
      pitches.push_back(Transpose(chord->rootFrequency, interval));
  } else {
    const json& notes = recipe.Array("notes");
    for (size_t i = 0; i < notes.size(); ++i) {
      pitches.push_back(ReadPitch(notes[i], recipe.context(), JsonPath(recipe.Path("notes"), i)));
    }
  }
  ToneSpec tone = ReadVoice(recipe, Defaults(Waveform::Triangle, {0.01f, 0.2f, 0.6f, 0.3f}, 0.4f));
  tone.held = recipe.Number("seconds", 0.5, 0.001, kLongestSound);
  // Kept apart because the loop overwrites tone.pan for each note, and the spread is measured from
  // the pan the recipe asked for.
  const float centre = tone.pan;
  const double strum = recipe.Number("strum", 0.0, 0.0, 1.0);
  SoundCanvas canvas =
      Canvas(recipe, tone.held + tone.envelope.release + strum * pitches.size(), seed);
  // Note i starts i strums late. Four notes strummed at 0.03 start at 0, 0.03, 0.06 and 0.09,
  // while the canvas has 0.12 seconds added for them, so the last one fits with its release.
  for (size_t i = 0; i < pitches.size(); ++i) {
    tone.frequency = pitches[i];
    tone.start = strum * i;
    // Spread the notes a little across the stereo field.
    const float spread = pitches.size() > 1 ? -0.3f + 0.6f * i / (pitches.size() - 1) : 0.0f;
    // Three notes are offset by -0.3, 0 and 0.3, and a single note stays at the centre, which also
    // avoids dividing by zero. The clamp matters for a chord already panned far out: 0.9 + 0.3
    // becomes 1.
    tone.pan = std::clamp(centre + spread, -1.0f, 1.0f);
    canvas.AddTone(tone);
  }
  return canvas;
}

// Reads its fields itself instead of through ReadVoice, because noise has no wave or vibrato and
// takes a high-pass as well.
SoundCanvas BuildNoise(RecipeObject& recipe, uint32_t seed) {
  NoiseSpec noise;
  noise.held = recipe.Number("seconds", 0.3, 0.001, kLongestSound);
  noise.envelope = ReadEnvelope(recipe, {0.002f, 0.25f, 0.0f, 0.05f});
  noise.volume = recipe.Float("volume", 0.5f, 0.0, 1.0);
  noise.pan = recipe.Float("pan", 0.0f, -1.0, 1.0);
  noise.lowpass = recipe.Float("lowpass", 0.0f, 0.0, 20000.0);
  noise.highpass = recipe.Float("highpass", 0.0f, 0.0, 20000.0);
  SoundCanvas canvas = Canvas(recipe, noise.held + noise.envelope.release, seed);
  canvas.AddNoise(noise);
  return canvas;
}

std::vector<TimedNote> ReadNotes(const json& notes, LoadContext& context, const std::string& at) {
  std::vector<TimedNote> result;
  for (size_t i = 0; i < notes.size(); ++i) {
    const std::string noteAt = JsonPath(at, i);
    // The order of these tests matters: the element must be known to be an array of two before its
    // second entry is looked at.
    if (!notes[i].is_array() || notes[i].size() != 2 || !notes[i][1].is_number()) {
      context.Fail(noteAt, "expected [note, beats] such as [\"C5\", 0.5] or [\"R\", 1], got " +
                               DescribeJson(notes[i]));
    }
    TimedNote note;
    note.beats = notes[i][1].get<double>();
    // Zero is refused and 64 is allowed. Positive beats also guarantee that PlayNotes moves
    // forward with each note.
    if (note.beats <= 0.0 || note.beats > 64.0)
      context.Fail(JsonPath(noteAt, 1), "beats are from 0 to 64");
    // Only a capital "R" is a rest and leaves the frequency empty; other strings are read as note
    // names. The type is tested first because get_ref throws on a value that is not a string.
    if (!(notes[i][0].is_string() && notes[i][0].get_ref<const std::string&>() == "R")) {
      note.frequency = ReadPitch(notes[i][0], context, JsonPath(noteAt, size_t{0}));
    }
    result.push_back(note);
  }
  return result;
}

// Rests count too, since they take up time. An empty list gives 0.
double TotalBeats(const std::vector<TimedNote>& notes) {
  double beats = 0.0;
  for (const TimedNote& note : notes) beats += note.beats;
  return beats;
}

// Plays `notes` from `start`, again and again until `until` when `repeat` is set.
void PlayNotes(SoundCanvas& canvas, const std::vector<TimedNote>& notes, ToneSpec tone,
               double start, double until, double beatSeconds, double legato, bool repeat,
               double harmony) {
  double time = start;
  // The list plays at least once. Repeating also needs a total above 0, as an empty list would
  // never move the time on and the loop would not end.
  do {
    for (const TimedNote& note : notes) {
      // Only the start of a note is compared with the end, so a note that begins just before it is
      // added at its full length.
      if (time >= until) return;
      if (note.frequency) {
        tone.start = time;
        // Legato shortens the sounding part but not the step to the next note. At 120 beats a
        // minute, a one-beat note with legato 0.85 is held for 0.425 seconds and the next one
        // starts after 0.5.
        tone.held = note.beats * beatSeconds * legato;
        tone.frequency = *note.frequency;
        canvas.AddTone(tone);
        if (harmony != 0.0) {
          // A copy, so the lower volume of the harmony does not carry over to the following notes.
          ToneSpec second = tone;
          second.frequency = Transpose(*note.frequency, harmony);
          second.volume *= 0.6f;
          canvas.AddTone(second);
        }
      }
      // Rests skip the drawing above but still advance the time.
      time += note.beats * beatSeconds;
    }
  } while (repeat && TotalBeats(notes) > 0.0);
}

SoundCanvas BuildMelody(RecipeObject& recipe, uint32_t seed) {
  const double tempo = recipe.Number("tempo", 120.0, 30.0, 300.0);
  const std::vector<TimedNote> notes =
      ReadNotes(recipe.Array("notes"), recipe.context(), recipe.Path("notes"));
  const ToneSpec tone =
      ReadVoice(recipe, Defaults(Waveform::Square, {0.005f, 0.08f, 0.6f, 0.08f}, 0.4f));
  const double legato = recipe.Number("legato", 0.85, 0.05, 1.0);
  const double harmony = recipe.Number("harmony", 0.0, -24.0, 24.0);
  const double beatSeconds = 60.0 / tempo;
  const double length = TotalBeats(notes) * beatSeconds;
  // Legato is at most 1, so the last note is released by the end of the beats and one release of
  // extra room is enough. At tempo 150, 3 beats last 1.2 seconds; with the default release of 0.08
  // the canvas is 1.28.
  SoundCanvas canvas = Canvas(recipe, length + tone.envelope.release, seed);
  PlayNotes(canvas, notes, tone, 0.0, length, beatSeconds, legato, false, harmony);
  return canvas;
}

SoundCanvas BuildHum(RecipeObject& recipe, uint32_t seed) {
  const double seconds = recipe.Number("seconds", 2.0, 0.1, 30.0);
  // Whole cycles in the loop, so its end meets its start without a click.
  const double asked = ReadTonePitch(recipe, "note", "frequency", 55.0);
  // Rounds to whole cycles and turns them back into a frequency: 55 Hz over 0.5 seconds is 27.5
  // cycles, which becomes 28, or 56 Hz. At least one cycle is kept, so the pitch cannot become 0.
  const double frequency = std::max(1.0, std::round(asked * seconds)) / seconds;
  std::vector<float> harmonics = {1.0f, 0.5f, 0.25f};
  if (recipe.Has("harmonics")) {
    const json& list = recipe.Array("harmonics");
    harmonics.clear();
    for (size_t i = 0; i < list.size(); ++i) {
      float amount = 0.0f;
      ReadValue(list[i], amount, recipe.context(), JsonPath(recipe.Path("harmonics"), i));
      harmonics.push_back(amount);
    }
  }
  ToneSpec tone;
  tone.held = seconds;
  // A flat envelope without a release: any fade would be heard as a dip each time the loop comes
  // round, and the canvas is exactly as long as the loop.
  tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  tone.wave = ReadWave(recipe, Waveform::Sine);
  const float volume = recipe.Float("volume", 0.5f, 0.0, 1.0);
  if (recipe.Has("wobble")) {
    RecipeObject wobble(recipe.Raw("wobble"), recipe.context(), recipe.Path("wobble"));
    const double rate = wobble.Number("rate", 6.0, 0.1, 50.0);
    // The wobble must fit the loop as well. A rate of 0.2 over 2 seconds rounds to no cycles and
    // is raised to one, giving 0.5 Hz.
    tone.tremoloRate = static_cast<float>(std::max(1.0, std::round(rate * seconds)) / seconds);
    tone.tremoloDepth = wobble.Float("depth", 0.3f, 0.0, 1.0);
    wobble.Finish();
  }
  SoundCanvas canvas = Canvas(recipe, seconds, seed);
  for (size_t i = 0; i < harmonics.size(); ++i) {
    // The first entry is the base pitch and the next ones are its whole multiples, which therefore
    // also complete whole cycles in the loop.
    tone.frequency = frequency * static_cast<double>(i + 1);
    tone.volume = volume * harmonics[i];
    // A tone at or above half the sample rate cannot be represented and would fold back as a false
    // lower pitch, so it is left out.
    if (tone.frequency < SoundCanvas::kFrequency / 2.0) canvas.AddTone(tone);
  }
  return canvas;
}

SoundCanvas BuildLayers(RecipeObject& recipe, uint32_t seed) {
  const json& parts = recipe.Array("parts");
  // The parts are kept until all are built, because the length of the final canvas depends on the
  // one that ends last.
  std::vector<std::pair<double, SoundCanvas>> built;
  double length = 0.0;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Built from the whole rather than from the context, which hands on the budget and counts one
    // level deeper. The depth is checked before BuildCanvas can recurse further.
    RecipeObject part(parts[i], recipe, JsonPath(recipe.Path("parts"), i));
    if (part.depth() > LoadContext::kMaxNesting) {
      part.Fail("layers nest deeper than " + std::to_string(LoadContext::kMaxNesting) + " levels");
    }
    const double at = part.Number("at", 0.0, 0.0, kLongestSound);
    // Each part gets its own seed, so noise parts side by side do not repeat the same samples:
    // with seed 1 the parts use 2, 3, 4 and so on.
    SoundCanvas canvas = BuildCanvas(part, seed + static_cast<uint32_t>(i) + 1);
    // A part starting at 0.5 and lasting 0.2 seconds ends at 0.7, and so outlasts one that starts
    // at 0 and lasts 0.55.
    length = std::max(length, at + canvas.seconds());
    built.emplace_back(at, std::move(canvas));
  }
  SoundCanvas canvas = Canvas(recipe, length, seed);
  for (const auto& [at, part] : built) canvas.Mix(part, at);
  return canvas;
}

SoundCanvas BuildCanvas(RecipeObject& recipe, uint32_t seed) {
  const std::string type = recipe.Text("type", "");
  // SoundCanvas has no default constructor, so the choice is made inside a lambda that initialises
  // it directly. The failing branches at its end do not return.
  SoundCanvas canvas = [&] {
    if (type == "tone") return BuildTone(recipe, seed);
    if (type == "chord") return BuildChord(recipe, seed);
    if (type == "noise") return BuildNoise(recipe, seed);
    if (type == "melody") return BuildMelody(recipe, seed);
    if (type == "hum") return BuildHum(recipe, seed);
    if (type == "layers") return BuildLayers(recipe, seed);
    if (type == "track") return BuildTrack(recipe, seed);
    if (type.empty()) recipe.Fail("a sound needs a \"type\"");
    recipe.FailAt("type", "\"" + type +
                              "\" is not a kind of sound (tone, chord, noise, melody, hum, "
                              "layers, track)");
  }();
  // Applies to every kind, including a single part of a layered sound, whose echo is then in place
  // before the part is mixed.
  if (recipe.Has("echo")) {
    RecipeObject echo(recipe.Raw("echo"), recipe.context(), recipe.Path("echo"));
    const double delay = echo.Number("delay", 0.3, 0.01, 2.0);
    const float feedback = echo.Float("feedback", 0.3f, 0.0, 0.9);
    echo.Finish();
    canvas.AddEcho(delay, feedback);
  }
  return canvas;
}

}  // namespace recipes

using recipes::RecipeObject;
using recipes::SoundBudget;
using json = nlohmann::json;

std::shared_ptr<AudioClip> BuildSound(const json& value, LoadContext& context,
                                      const std::string& at, SoundDetail detail) {
  RecipeObject recipe(value, context, at);
  SoundBudget budget;
  // The budget lives on this stack frame and the recipe keeps a pointer to it, so each call, and
  // with it each worker thread, spends from its own.
  budget.measuring = detail == SoundDetail::LengthOnly;
  recipe.SpendFrom(budget);
  const uint32_t seed = static_cast<uint32_t>(recipe.Integer("seed", 1, 1, 1 << 30));
  const bool stereoByDefault = recipe.Text("type", "") == "track";
  try {
    SoundCanvas canvas = recipes::BuildCanvas(recipe, seed);
    const bool stereo = recipe.Flag("stereo", stereoByDefault);
    // The peak is what the clip will hold, so a mono clip is folded before it is measured.
    if (!stereo) canvas.FoldToMono();
    // A sound wholly on the left that peaks at 1 folds to 0.5 and is then scaled up to the default
    // 0.8. Scaling before folding would leave the mono clip at 0.4.
    canvas.Normalize(recipe.Float("peak", 0.8f, 0.01, 1.0));
    // Comes after the builder and the reads of "stereo" and "peak", so that the keys they use
    // count as known.
    recipe.Finish();
    return canvas.ToClip(stereo);
  } catch (const std::bad_alloc&) {
    // Reports the shortage against the path of this recipe, like other faults in it. The canvas
    // has already been freed by the time this runs.
    context.Fail(at, "there is not enough memory to make this sound");
  }
}

// How many sounds are made at once at start: four make the game's short sounds in about a third
// of the time one takes; more would save little.
constexpr size_t kSoundWorkers = 4;

SoundSet LoadSoundRecipes(const std::string& path, const SoundOptions& options) {
  LoadContext context(path);
  const json document = SceneFile::Read(path, path);
  RecipeObject file(document, context, "");
  if (!file.Has("sounds") || !file.Raw("sounds").is_object()) {
    file.Fail("expected {\"sounds\": {\"Name\": recipe, ...}}");
  }
  file.Finish();
  // Every recipe is measured first, one after the other: that checks it (the first fault in the
  // order the sounds are read, by name, is the one told) and gives each sound its length. The
  // short sounds are then made side by side by a few workers (one after the other kept the
  // game's first picture waiting), while a long one (music) is made or read back from the cache
  // when it is first played, so the game never holds all its music at once. Every clip is built
  // before any is registered: a faulty file changes nothing.
  struct Job {
    std::string name;
    std::string at;
    // Points into `document`, which stays alive and unchanged until the workers have been joined.
    const json* recipe;
    // Holds the measured clip first; a short sound's samples or a long sound's cached clip replace
    // it later.
    std::shared_ptr<AudioClip> clip;
    bool make = false;
    std::exception_ptr failure;
  };
  std::vector<Job> jobs;
  for (const auto& [name, recipe] : document["sounds"].items()) {
    std::string at = JsonPath("/sounds", name);
    auto measured = BuildSound(recipe, context, at, SoundDetail::LengthOnly);
    jobs.push_back(Job{name, std::move(at), &recipe, std::move(measured), false, nullptr});
  }
  SoundSet set;
  if (options.detail == SoundDetail::Samples) {
    for (Job& job : jobs) {
      // The measured length decides, so a long sound is sorted out before any samples are made for
      // it. Exactly 10 seconds still counts as short.
      if (job.clip->length() <= kLongestHeldSound) {
        job.make = true;
        continue;
      }
      const int channels = job.clip->channels();
      const int64_t frames = job.clip->frames();
      auto sound = std::make_shared<CachedSound>(job.name, *job.recipe, path, options.cache,
                                                 channels, frames);
      // The channels and frames come from the measuring pass, so the clip knows its length before
      // its samples exist.
      job.clip = std::make_shared<AudioClip>(channels, frames, sound);
      // Without a cache there is nowhere to put a sound ahead of time, so none is listed.
      if (options.cache && !sound->InCache()) set.unmade.push_back(std::move(sound));
    }
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic counter gives each index to one worker, so no two touch the same job and the list
    // needs no lock.
    for (size_t i = next++; i < jobs.size(); i = next++) {
      if (!jobs[i].make) continue;
      try {
        jobs[i].clip = BuildSound(*jobs[i].recipe, context, jobs[i].at);
      } catch (...) {
        // An exception leaving a thread would end the program, so it is kept here and thrown again
        // after the join.
        jobs[i].failure = std::current_exception();
      }
    }
  };
  const size_t toMake = static_cast<size_t>(
      std::count_if(jobs.begin(), jobs.end(), [](const Job& job) { return job.make; }));
  const size_t workers = std::min(kSoundWorkers, toMake);
  std::vector<std::thread> threads;
  // Counts from 1 because the calling thread is a worker too: ten short sounds use three extra
  // threads, one short sound uses none.
  for (size_t i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  // Going through the jobs in list order makes the reported failure independent of which thread
  // failed first.
  for (const Job& job : jobs) {
    if (job.failure) std::rethrow_exception(job.failure);
  }
  for (Job& job : jobs) Assets::Add<AudioClip>(job.name, std::move(job.clip));
  set.clips = static_cast<int>(jobs.size());
  return set;
}

}  // namespace engine
