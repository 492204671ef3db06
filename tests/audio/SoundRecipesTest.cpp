/*
 * Checks the generator that turns JSON recipes into clips: how long and loud the sounds are,
 * whether loops close smoothly, and which faults are refused and where they are reported. Most
 * tests build one recipe from text under a fixed path, so an error's location can be compared
 * exactly. Others load the game's own sounds file or a temporary one to check registration, which
 * has to be all or nothing. Building for length only is compared with full building, because both
 * have to agree on frames, channels and errors.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/SceneError.h"

namespace engine {
namespace {

using json = nlohmann::json;

// The environment variable lets the tests run from any directory; the fallback is relative and
// works only when the working directory holds the content folder.
std::string ContentDir() {
  const char* dir = std::getenv("DRIVETOWN_CONTENT");
  return dir != nullptr ? dir : "content";
}

// The last argument is where error locations begin: a fault in "note" is reported at
// "/sounds/Test/note". The expected locations in the tests below rely on this prefix.
std::shared_ptr<AudioClip> Build(const char* recipe) {
  LoadContext context("test.json");
  return BuildSound(json::parse(recipe), context, "/sounds/Test");
}

// The loudest sample as a share of full scale, with silence giving 0. Samples are widened to int,
// which can hold the absolute value of -32768; that one sample would come out slightly above 1.
float Peak(const AudioClip& clip) {
  int peak = 0;
  for (int16_t sample : *clip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  return peak / 32767.0f;
}

TEST(SoundRecipesTest, TheGamesSoundsAreAllMadeAndRegistered) {
  const std::string path = ContentDir() + "/sounds.json";
  const int added = LoadSoundRecipes(path).clips;
  // A lower bound, so adding sounds to the game does not break the test; the names listed below
  // are the ones that must exist.
  EXPECT_GE(added, 15);
  for (const char* name :
       {"Click", "Beep", "Coin", "Horn", "Crash", "Fanfare", "EngineHum", "TyreSqueal", "Tick",
        "Tock", "Chime", "Buzz", "MusicCruise", "MusicSunset", "MusicTown"}) {
    AudioClip* clip = Assets::Find<AudioClip>(name);
    // Has to stop the test on a missing sound, since the next lines use the pointer.
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->length(), 0.0f) << name;
    EXPECT_GT(Peak(*clip), 0.3f) << name << " is nearly silent";
  }
  for (const char* track : {"MusicCruise", "MusicSunset", "MusicTown"}) {
    const float length = Assets::Find<AudioClip>(track)->length();
    EXPECT_GE(length, 30.0f) << track;
    EXPECT_LE(length, 60.0f) << track;
    EXPECT_EQ(Assets::Find<AudioClip>(track)->channels(), 2) << track;
  }
}

// A beat lasts 60 / tempo seconds. The track's 64 beats at 120 take 32 s; the melody's 4 beats at
// 240 take 1 s, the rest "R" counting like a note, and its release brings that to 1.1 s.
TEST(SoundRecipesTest, LengthsFollowTheRecipe) {
  // 16 bars of 4 beats at 120 beats a minute.
  EXPECT_FLOAT_EQ(Build(R"({"type": "track", "tempo": 120, "bars": 16, "progression": ["C"],
                "parts": [{"role": "bass"}]})")
                      ->length(),
                  32.0f);
  // Notes of 1 + 0.5 + 2.5 beats at 240 a minute, then the 0.1 s release.
  EXPECT_NEAR(Build(R"({"type": "melody", "tempo": 240, "notes": [["C5", 1], ["R", 0.5],
                        ["E5", 2.5]], "envelope": {"release": 0.1}})")
                  ->length(),
              1.1f, 1e-4);
  // The release comes after the stated length and not out of it: 0.5 s plus 0.25 s.
  EXPECT_NEAR(Build(R"({"type": "tone", "seconds": 0.5, "envelope": {"release": 0.25}})")->length(),
              0.75f, 1e-4);
}

TEST(SoundRecipesTest, PeakSetsTheLoudestSample) {
  // The notes of a chord add up, so the 0.5 has to hold for the finished mix and not for each
  // note.
  auto clip = Build(R"({"type": "chord", "chord": "Am", "peak": 0.5})");
  EXPECT_NEAR(Peak(*clip), 0.5f, 1e-3);
}

TEST(SoundRecipesTest, HumLoopsWithoutAJump) {
  // Neither 47.3 nor 7.4 cycles a second comes out whole over one second, so repeating the plain
  // waves would jump at the seam unless the generator allows for it.
  auto clip = Build(R"({"type": "hum", "frequency": 47.3, "seconds": 1,
                        "wobble": {"rate": 7.4, "depth": 0.3}})");
  const auto& samples = *clip->Samples();
  // The step from the last sample back to the first is no bigger than a step inside the loop.
  int largest = 0;
  // Neighbouring entries are successive moments only in a mono sound; in stereo they would be the
  // left and right of a frame. The differences are taken as int, so even the widest step, 65535,
  // fits.
  for (size_t i = 1; i < samples.size(); ++i) {
    largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
  }
  EXPECT_LE(std::abs(samples.front() - samples.back()), largest);
}

// The same seam check on the loops as written in the content file, so an edit to their recipes is
// covered as well.
TEST(SoundRecipesTest, TheCarsLoopsMeetThemselvesWithoutAClick) {
  LoadSoundRecipes(ContentDir() + "/sounds.json");
  for (const char* name : {"EngineHum", "TyreSqueal"}) {
    const auto& samples = *Assets::Find<AudioClip>(name)->Samples();
    int largest = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
      largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    }
    EXPECT_LE(std::abs(samples.front() - samples.back()), largest) << name;
  }
}

TEST(SoundRecipesTest, ASoundNobodyHearsLastsExactlyAsLongAsTheOneMade) {
  std::ifstream in(ContentDir() + "/sounds.json");
  // The recipes are taken as an editable JSON object, so the extra shapes below go through the
  // same loop as the game's sounds.
  json recipes = json::parse(in)["sounds"];
  // Shapes the game's own sounds may not have: a layer that starts late, a chord strummed past
  // its notes, an echo, a mono track.
  recipes["TestLate"] = json::parse(R"({"type": "layers", "parts": [{"type": "tone"},
      {"at": 0.7131, "type": "noise", "seconds": 0.0333}]})");
  recipes["TestStrum"] = json::parse(R"({"type": "chord", "chord": "G7", "strum": 0.37})");
  recipes["TestMono"] = json::parse(R"({"type": "track", "tempo": 97, "bars": 1,
      "progression": ["Am"], "parts": [{"role": "bass"}], "stereo": false,
      "echo": {"delay": 0.21, "feedback": 0.4}})");
  for (const auto& [name, recipe] : recipes.items()) {
    LoadContext context("sounds.json");
    auto made = BuildSound(recipe, context, name);
    // Goes through the same recipe but leaves the samples out, so the clip knows its length and
    // channels while Samples() gives null.
    auto measured = BuildSound(recipe, context, name, SoundDetail::LengthOnly);
    // Must match to the frame: stored sounds are looked up by frame count, so a measured length
    // that is off by one would not fit the file of the finished sound.
    EXPECT_EQ(measured->frames(), made->frames()) << name;
    EXPECT_EQ(measured->channels(), made->channels()) << name;
    EXPECT_EQ(measured->Samples(), nullptr) << name;
  }
}

TEST(SoundRecipesTest, AFaultyRecipeIsRefusedAlikeWhenOnlyMeasured) {
  LoadContext context("test.json");
  // One fault sits in the sound itself and one inside a part, so the nested path is compared too.
  for (const char* recipe : {R"({"type": "tone", "note": "Q"})",
                             R"({"type": "layers", "parts": [{"type": "hum", "seconds": 99}]})"}) {
    std::string made;
    std::string measured;
    try {
      BuildSound(json::parse(recipe), context, "/sounds/Test");
    } catch (const SceneError& error) {
      made = error.what();
    }
    try {
      BuildSound(json::parse(recipe), context, "/sounds/Test", SoundDetail::LengthOnly);
    } catch (const SceneError& error) {
      measured = error.what();
    }
    // Both texts stay empty if nothing is thrown, and two empty texts would pass the comparison
    // below.
    EXPECT_FALSE(made.empty()) << recipe;
    EXPECT_EQ(measured, made) << recipe;
  }
}

TEST(SoundRecipesTest, NoiseIsTheSameOnEveryRun) {
  const char* recipe = R"({"type": "noise", "seconds": 0.1, "seed": 3})";
  // Two separate builds are compared by their samples, so the seed alone has to decide the noise,
  // with nothing carried over from the first build.
  EXPECT_EQ(*Build(recipe)->Samples(), *Build(recipe)->Samples());
}

// A faulty recipe with the error expected from it. `at` must match the reported location exactly,
// while `problem` need only occur somewhere in the message, which leaves its wording free to grow.
struct BadRecipe {
  const char* recipe;
  const char* at;
  const char* problem;
};

// Shown in test listings and failures instead of the case's bytes.
void PrintTo(const BadRecipe& c, std::ostream* out) {
  *out << c.recipe;
}

class SoundRecipeErrorTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(SoundRecipeErrorTest, FaultyRecipesNameTheValue) {
  const BadRecipe& bad = GetParam();
  try {
    Build(bad.recipe);
    // FAIL records the failure and returns, so an accepted recipe does not reach the handler. An
    // exception of another type is not caught here and fails the test through GoogleTest.
    FAIL() << bad.recipe << " was accepted";
  } catch (const SceneError& error) {
    EXPECT_EQ(error.at(), bad.at) << error.what();
    EXPECT_NE(error.problem().find(bad.problem), std::string::npos) << error.what();
  }
}

// A bad value is located at its own key, with parts and notes counted from 0. What belongs to no
// single key, such as a missing type or a track's total length, is located at the sound: 200 bars
// of 4 beats at tempo 60 would last 800 s.
INSTANTIATE_TEST_SUITE_P(
    Recipes, SoundRecipeErrorTest,
    ::testing::Values(
        BadRecipe{R"({"seconds": 1})", "/sounds/Test", "needs a \"type\""},
        BadRecipe{R"({"type": "kazoo"})", "/sounds/Test/type", "not a kind of sound"},
        BadRecipe{R"({"type": "tone", "note": "H4"})", "/sounds/Test/note", "not a note"},
        BadRecipe{R"({"type": "tone", "frequency": 5})", "/sounds/Test/frequency", "20 to 20000"},
        BadRecipe{R"({"type": "tone", "secs": 1})", "/sounds/Test/secs", "unknown key"},
        BadRecipe{R"({"type": "tone", "envelope": {"atack": 0.1}})", "/sounds/Test/envelope/atack",
                  "unknown key"},
        BadRecipe{R"({"type": "tone", "volume": 2})", "/sounds/Test/volume", "from 0 to 1"},
        BadRecipe{R"({"type": "tone", "seconds": 500})", "/sounds/Test/seconds", "from"},
        BadRecipe{R"({"type": "chord", "chord": "Cmaj9"})", "/sounds/Test/chord", "not a chord"},
        BadRecipe{R"({"type": "melody", "notes": [["C5"]]})", "/sounds/Test/notes/0",
                  "[note, beats]"},
        BadRecipe{R"({"type": "track", "tempo": 60, "bars": 200, "progression": ["C"],
                      "parts": [{"role": "pad"}]})",
                  "/sounds/Test", "longer than 120 seconds"},
        BadRecipe{R"({"type": "track", "progression": ["C"], "parts": [{"role": "tuba"}]})",
                  "/sounds/Test/parts/0/role", "pad, arpeggio"},
        BadRecipe{R"({"type": "track", "progression": ["C"],
                      "parts": [{"role": "drums", "kick": "x..X"}]})",
                  "/sounds/Test/parts/0/kick", "drum pattern"},
        BadRecipe{R"({"type": "track", "progression": ["C"],
                      "parts": [{"role": "bass", "fromBar": 4, "toBar": 2}]})",
                  "/sounds/Test/parts/0/toBar", "from 4"},
        BadRecipe{R"({"type": "layers", "parts": [{"type": "tone", "wave": "pulse"}]})",
                  "/sounds/Test/parts/0/wave", "one of"}));

// A sound of `levels` layers, each holding the next; the innermost is a short tone.
std::string NestedLayers(int levels) {
  // Grows from the inside out, each round wrapping the text so far in one more layer. Zero levels
  // give just the tone.
  std::string recipe = R"({"type": "tone", "seconds": 0.01})";
  for (int level = 0; level < levels; ++level) {
    recipe = R"({"type": "layers", "parts": [)" + recipe + "]}";
  }
  return recipe;
}

// The location of the innermost sound of NestedLayers: two levels give
// "/sounds/Test/parts/0/parts/0".
std::string PartsPath(int levels) {
  std::string path = "/sounds/Test";
  for (int level = 0; level < levels; ++level) path += "/parts/0";
  return path;
}

TEST(SoundRecipesLimitsTest, LayersNestAsDeepAsSceneObjectsAndNoDeeper) {
  // Exactly at the limit: 64 layers with the tone inside the last one are still accepted.
  EXPECT_NE(Build(NestedLayers(64).c_str()), nullptr);
  try {
    Build(NestedLayers(5000).c_str());
    FAIL() << "5000 nested layers were accepted";
  } catch (const SceneError& error) {
    // The tone of the accepted case sits at PartsPath(64), so the refusal comes one step further
    // in. This shows that building stops at the limit instead of descending through all 5000
    // levels.
    EXPECT_EQ(error.at(), PartsPath(65)) << error.what();
    EXPECT_NE(error.problem().find("layers nest deeper than 64 levels"), std::string::npos)
        << error.what();
  }
}

TEST(SoundRecipesLimitsTest, ASoundsPartsShareOneBudgetOfSamples) {
  // Four parts of 110 s fit in the 480 s a sound may spend; the fifth does not, however short
  // the sound as a whole.
  std::string parts;
  for (int part = 0; part < 5; ++part) {
    // The comma goes before every part but the first, as JSON allows none at the end of a list.
    parts += std::string(part ? ", " : "") + R"({"type": "noise", "seconds": 110})";
  }
  try {
    Build((R"({"type": "layers", "parts": [)" + parts + "]}").c_str());
    FAIL() << "550 s of parts were accepted";
  } catch (const SceneError& error) {
    // Four parts have spent 440 s, and the fifth would bring the total to 550. Counted from 0, it
    // is part 4.
    EXPECT_EQ(error.at(), "/sounds/Test/parts/4") << error.what();
    EXPECT_NE(error.problem().find("more than 480 seconds of samples"), std::string::npos)
        << error.what();
  }
  // Layers of layers spend from the same budget: 6 levels, each holding the level below twice,
  // would be 64 copies of a 10 s tone.
  std::string doubled = R"({"type": "tone", "seconds": 10})";
  // Each round doubles the number of tones, so six rounds give 2^6 = 64 of them, 640 s in all
  // against a budget of 480, although they all sound together within 10 s.
  for (int level = 0; level < 6; ++level) {
    doubled = R"({"type": "layers", "parts": [)" + doubled + ", " + doubled + "]}";
  }
  EXPECT_THROW(Build(doubled.c_str()), SceneError);
}

TEST(SoundRecipesFileTest, AFaultyFileRegistersNothing) {
  const auto path = std::filesystem::temp_directory_path() / "drivetown-bad-sounds.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before it is loaded.
  std::ofstream(path) << R"({"sounds": {"TestGood": {"type": "tone"},
                                        "TestBad": {"type": "tone", "note": "Q"}}})";
  EXPECT_THROW(LoadSoundRecipes(path.string()), SceneError);
  // The recipe is valid by itself, yet the fault in its neighbour has to keep it out: sounds may
  // be registered only once the whole file has proved good.
  EXPECT_EQ(Assets::Find<AudioClip>("TestGood"), nullptr);
  // Replaces the earlier contents with JSON that breaks off. Such a syntax error has to arrive as
  // a SceneError too, not as the parser's own exception.
  std::ofstream(path) << "{\"sounds\": ";
  EXPECT_THROW(LoadSoundRecipes(path.string()), SceneError);
  // Sounds are made side by side; of several faults the one told is the first in name order,
  // the same on every run.
  std::ofstream(path) << R"({"sounds": {"TestA": {"type": "tone"},
                                        "TestB": {"type": "tone", "note": "Q"},
                                        "TestC": {"type": "noise", "seconds": -1},
                                        "TestD": {"type": "tone", "note": "Z"}}})";
  // Repeated because the order in which parallel work finishes can differ between runs; a single
  // pass could report the right fault by luck.
  for (int run = 0; run < 5; ++run) {
    try {
      LoadSoundRecipes(path.string());
      // Unlike FAIL, this does not return, so the remaining runs and the removal of the file still
      // take place.
      ADD_FAILURE() << "a faulty file was accepted";
    } catch (const SceneError& error) {
      EXPECT_EQ(error.at(), "/sounds/TestB/note") << error.what();
    }
  }
  EXPECT_EQ(Assets::Find<AudioClip>("TestA"), nullptr);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
