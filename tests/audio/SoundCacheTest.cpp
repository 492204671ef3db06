/*
 * Checks that a generated sound kept on disk comes back as exactly the samples its recipe makes.
 * Recipes are built directly for reference, then compared with what returns through the layers
 * above them: the cache's files, a cached sound that makes and stores what the cache lacks, and
 * the loader with its background maker. A lookup needs the name, recipe key, channel count and
 * frame count to agree with the file. The fixture gives each file test its own folder and an
 * emptied log, because many checks depend on which warnings were told, and how often.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/audio/CachedSound.h"
#include "engine/audio/SoundCache.h"
#include "engine/audio/SoundMaker.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/Log.h"
#include "engine/scene/LoadContext.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Builds the recipe directly, without any cache, so the result can serve as the reference for
// cached copies. The clip itself is a temporary; the returned shared pointer is what keeps the
// samples alive.
std::shared_ptr<const AudioClip::Pcm> Made(const json& recipe) {
  LoadContext context("test.json");
  return BuildSound(recipe, context, "/sounds/Test")->Samples();
}

// Folds the samples into one number by XOR and multiplication, so both their values and their
// order count. The product wraps modulo 2^64, which is well defined for unsigned integers.
uint64_t Fingerprint(const AudioClip::Pcm& samples) {
  uint64_t hash = 1469598103934665603ull;
  // The cast keeps a negative sample to its 16 bits: -1 enters as 65535 instead of being
  // sign-extended over all 64 bits of the hash.
  for (int16_t sample : samples) hash = (hash ^ static_cast<uint16_t>(sample)) * 1099511628211ull;
  return hash;
}

// A cached sound's file stands for what the generator makes from its recipe. Whoever changes
// the samples a recipe makes raises SoundCache::kGeneratorVersion (so players' caches are made
// again) and writes the new fingerprints here.
TEST(SoundCacheTest, TheGeneratorsVersionChangesWithWhatItMakes) {
  struct Case {
    const char* recipe;
    uint64_t fingerprint;
  };
  // Each case uses a different sound type, with options such as echo, vibrato or filters mixed in,
  // so a change to one of them shows up as the failure of its own recipe.
  const Case cases[] = {
      {R"({"type": "tone", "wave": "square", "note": "E6", "seconds": 0.05, "lowpass": 6000})",
       0x07069a7f8ac87900ull},
      {R"({"type": "chord", "chord": "Cmaj7", "strum": 0.02, "echo": {"delay": 0.03}})",
       0x224bf1c290fc45dcull},
      {R"({"type": "noise", "seconds": 0.05, "lowpass": 3000, "highpass": 200, "seed": 9})",
       0xc3a5cedef864c9a4ull},
      {R"({"type": "melody", "tempo": 300, "notes": [["G4", 0.5], ["R", 0.25], ["C5", 1]],
           "vibrato": {"rate": 5, "cents": 20}, "harmony": -5, "stereo": true})",
       0x8475121721c9d1b5ull},
      {R"({"type": "hum", "frequency": 48, "seconds": 0.2, "wobble": {"rate": 10}})",
       0xe08f2b87131886ebull},
      {R"({"type": "layers", "parts": [{"type": "tone", "toNote": "C3"},
           {"at": 0.05, "type": "noise", "seconds": 0.05}]})",
       0x29baa4a9312bfafaull},
      {R"({"type": "track", "tempo": 240, "bars": 1, "progression": ["Am"],
           "parts": [{"role": "pad"}, {"role": "arpeggio", "pattern": [0, 2]},
                     {"role": "bass", "pattern": "x.o."}, {"role": "lead", "notes": [["E5", 1]]},
                     {"role": "drums", "kick": "x...", "snare": "..x.", "hat": "xxxx"}]})",
       0xf5b4a42cb33e69a2ull},
  };
  // Pinned beside the fingerprints, so that raising the version also fails here and leads to the
  // table that has to be renewed with it.
  EXPECT_EQ(SoundCache::kGeneratorVersion, 1u);
  for (const Case& c : cases) {
    EXPECT_EQ(Fingerprint(*Made(json::parse(c.recipe))), c.fingerprint) << c.recipe;
  }
}

// Parsing drops the spacing, and nlohmann::json keeps an object's keys sorted, so the two texts of
// the first check become equal values. Changing only the length from 0.5 to 0.6 has to give
// another key, or an edited recipe would be served its old sound.
TEST(SoundCacheTest, ARecipeIsKeyedByWhatItSaysNotHowItIsWritten) {
  const json recipe = json::parse(R"({"type": "tone", "note": "A4", "seconds": 0.5})");
  EXPECT_EQ(SoundCache::KeyOf(recipe),
            SoundCache::KeyOf(json::parse(R"({ "seconds": 0.5,"type":"tone", "note":"A4"})")));
  EXPECT_NE(SoundCache::KeyOf(recipe),
            SoundCache::KeyOf(json::parse(R"({"type": "tone", "note": "A4", "seconds": 0.6})")));
}

class SoundCacheFileTest : public ::testing::Test {
 protected:
  // Lines captured during an earlier test would otherwise be counted by the checks below that
  // expect an empty log or exactly one warning.
  void SetUp() override { Log::ClearCapture(); }

  TempDir dir_;
  // Built from dir_, so it has to stay declared after it: members are initialised in the order of
  // their declaration.
  SoundCache cache_{dir_ / "sounds"};
  // Includes both ends of the 16-bit range and negative values, so a lost sign or a clipped sample
  // would show. The lookups below pass 2 channels and 4 frames to match these 8 values.
  AudioClip::Pcm samples_ = {1, -2, 300, -32768, 32767, 0, 5, 6};  // 4 stereo frames
  uint64_t key_ = 0x1234;
};

TEST_F(SoundCacheFileTest, WhatIsWrittenIsReadBackWhole) {
  EXPECT_FALSE(cache_.Holds("Track", key_, 2, 4));
  // A sound that was never stored is an ordinary miss: it gives null without a warning, which the
  // empty log checked near the end of this test confirms.
  EXPECT_EQ(cache_.Read("Track", key_, 2, 4), nullptr);
  ASSERT_TRUE(cache_.Write("Track", key_, 2, samples_));
  EXPECT_TRUE(cache_.Holds("Track", key_, 2, 4));
  auto read = cache_.Read("Track", key_, 2, 4);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(*read, samples_);
  // Streamed, any stretch of it reads as written; nothing past its end does.
  auto stream = cache_.Stream("Track", key_, 2, 4);
  ASSERT_NE(stream, nullptr);
  AudioClip::Pcm piece(5);
  // The position counts single samples, not frames: 5 samples from position 2 are elements 2 to 6,
  // starting at the left side of the second frame.
  ASSERT_TRUE(stream->Read(2, piece.data(), piece.size()));
  EXPECT_EQ(piece, AudioClip::Pcm(samples_.begin() + 2, samples_.begin() + 7));
  // Samples 4 to 8 are asked for, but the last one is number 7. The read is refused as a whole
  // rather than filled in part.
  EXPECT_FALSE(stream->Read(4, piece.data(), piece.size()));
  EXPECT_EQ(cache_.FileOf("Track", key_).parent_path(), dir_ / "sounds");
  EXPECT_TRUE(Log::Captured().empty()) << Log::Captured().front().text;
  // Nothing but the file itself is left: no temporary beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "sounds"), fs::directory_iterator()), 1);
}

// A file cut short while its sound plays from it reads what is left; past that its reads fail,
// and that is told once, naming the file, where a read past the sound's own end is no fault.
TEST_F(SoundCacheFileTest, AFileCutShortWhileItPlaysIsTold) {
  ASSERT_TRUE(cache_.Write("Track", key_, 2, samples_));
  auto stream = cache_.Stream("Track", key_, 2, 4);
  ASSERT_NE(stream, nullptr);
  const fs::path file = cache_.FileOf("Track", key_);
  // Takes the last 4 samples, 8 bytes, off the file after the stream has been opened and checked.
  // Samples 0 to 3 remain on disk, while the stream still expects 8.
  fs::resize_file(file, fs::file_size(file) - 4 * sizeof(int16_t));
  AudioClip::Pcm piece(4);
  ASSERT_TRUE(stream->Read(0, piece.data(), piece.size()));
  EXPECT_EQ(piece, AudioClip::Pcm(samples_.begin(), samples_.begin() + 4));
  EXPECT_TRUE(Log::Captured().empty());
  // Position 6 plus 4 samples reaches 10, beyond the 8 the sound has, so this read fails without a
  // word about the file.
  EXPECT_FALSE(stream->Read(6, piece.data(), piece.size())) << "past the sound's end";
  EXPECT_TRUE(Log::Captured().empty());
  // Both this read of samples 4 to 7 and the next one of 2 to 5 lie within the sound but need
  // samples that were cut off. Two failures must still leave a single warning.
  EXPECT_FALSE(stream->Read(4, piece.data(), piece.size()));
  EXPECT_FALSE(stream->Read(2, piece.data(), piece.size()));
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_TRUE(Log::Saw("The sound cache file " + file.string() + " could not be read as it played",
                       LogLevel::Warning));
}

TEST_F(SoundCacheFileTest, ANewRecipeOfASoundReplacesTheOldCopy) {
  ASSERT_TRUE(cache_.Write("Track", key_, 2, samples_));
  // The name starts with "Track" and the key is the same, so clearing out old copies by a bare
  // name prefix would wrongly remove this file too.
  ASSERT_TRUE(cache_.Write("TrackTwo", key_, 2, samples_));
  ASSERT_TRUE(cache_.Write("Track", key_ + 1, 2, samples_));
  EXPECT_FALSE(fs::exists(cache_.FileOf("Track", key_)));
  EXPECT_TRUE(fs::exists(cache_.FileOf("Track", key_ + 1)));
  EXPECT_TRUE(fs::exists(cache_.FileOf("TrackTwo", key_))) << "another sound's copy stays";
}

TEST_F(SoundCacheFileTest, ABadFileIsToldAndReadAsMissing) {
  // `spoil` damages a good file in one way and `told` is the text expected right after the file's
  // path in the warning. The lambdas capture nothing, which lets them convert to a plain function
  // pointer.
  struct Case {
    const char* what;
    void (*spoil)(const fs::path& file);
    const char* told;
  };
  const Case cases[] = {
      {"cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 3); },
       "is cut short"},
      {"no header", [](const fs::path& file) { fs::resize_file(file, 10); },
       "is too short to be a sound"},
      {"longer", [](const fs::path& file) { std::ofstream(file, std::ios::app) << "xx"; },
       "is longer than its sound"},
      {"a sample changed",
       [](const fs::path& file) {
         // Opening for both reading and writing keeps the contents, where a plain output stream
         // would empty the file. Only the last byte is overwritten, so the size stays right and a
         // check of the length alone could not notice.
         std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
         out.seekp(-1, std::ios::end);
         out.put('\x7f');
       },
       "is damaged"},
      {"something else",
       [](const fs::path& file) {
         // The default mode empties the file first, so nothing of the stored sound is left, its
         // header included.
         std::ofstream(file)
             << "{\"sounds\": {\"Click\": {\"type\": \"tone\", \"wave\": \"square\"}}}";
       },
       "is not a sound of this game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::ClearCapture();
    // Stored again in each round, so every fault is applied to a whole file and not on top of the
    // previous one.
    ASSERT_TRUE(cache_.Write("Track", key_, 2, samples_));
    const fs::path file = cache_.FileOf("Track", key_);
    c.spoil(file);
    EXPECT_EQ(cache_.Read("Track", key_, 2, 4), nullptr);
    EXPECT_TRUE(Log::Saw(file.string() + " " + c.told, LogLevel::Warning));
    // Without this, the warning left by Read would satisfy the check meant for Stream.
    Log::ClearCapture();
    EXPECT_EQ(cache_.Stream("Track", key_, 2, 4), nullptr) << "nor streamed";
    EXPECT_TRUE(Log::Saw(file.string() + " " + c.told, LogLevel::Warning));
  }
  // A file of the right size that holds another sound's shape is refused too.
  ASSERT_TRUE(cache_.Write("Track", key_, 1, samples_));
  // The 8 samples were stored as 8 mono frames and are asked for as 4 stereo ones. The sample
  // count agrees, so the refusal has to come from the recorded shape.
  EXPECT_EQ(cache_.Read("Track", key_, 2, 4), nullptr);
  EXPECT_EQ(cache_.Stream("Track", key_, 2, 4), nullptr);
  EXPECT_TRUE(Log::Saw("holds another sound", LogLevel::Warning));
}

TEST_F(SoundCacheFileTest, AFolderThatCannotBeWrittenIsToldOnce) {
  // An ordinary file takes the place of the parent folder, so the cache folder cannot be created
  // beneath it.
  std::ofstream(dir_ / "blocked") << "a file where the folder should be";
  SoundCache blocked(dir_ / "blocked" / "sounds");
  EXPECT_FALSE(blocked.Write("Track", key_, 2, samples_));
  // A different sound, so that the single warning counted below is shown to be per cache and not
  // per sound.
  EXPECT_FALSE(blocked.Write("Other", key_, 2, samples_));
  int told = 0;
  for (const LogLine& line : Log::Captured())
    told += line.text.find("cannot be kept") != std::string::npos;
  EXPECT_EQ(told, 1);
}

// A long sound as the game keeps it: 11 seconds, too long to hold from the start.
const char* kLongRecipe = R"({"type": "tone", "wave": "sine", "note": "C4", "seconds": 11,
                              "envelope": {"attack": 0.1, "decay": 0, "sustain": 1, "release": 0}})";

TEST_F(SoundCacheFileTest, ALongSoundIsReadBackMadeAgainWhenDamagedOrKeptWhenItCannotBeStored) {
  const json recipe = json::parse(kLongRecipe);
  const auto expected = Made(recipe);
  // The recipe is mono, so the number of samples is also the number of frames; a stereo sound
  // would need halving here.
  const int64_t frames = static_cast<int64_t>(expected->size());
  auto cache = std::make_shared<SoundCache>(dir_ / "sounds");
  CachedSound sound("Long", recipe, "sounds.json", cache, 1, frames);
  EXPECT_FALSE(sound.InCache());
  auto first = sound.Load();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, *expected);
  EXPECT_TRUE(sound.InCache()) << "the sound made was stored";
  // Compares the pointers, not the samples. `first` is still held, so its address cannot be reused
  // and a different pointer really means another buffer.
  EXPECT_NE(sound.Load(), first) << "and is read back from the cache, not kept";
  const fs::path file = cache->FileOf("Long", SoundCache::KeyOf(recipe));
  fs::resize_file(file, fs::file_size(file) / 2);
  // The halved file is refused, and Load falls back to making the sound from its recipe, so the
  // caller still gets the full samples.
  EXPECT_EQ(*sound.Load(), *expected);
  EXPECT_TRUE(Log::Saw("is cut short", LogLevel::Warning));
  EXPECT_EQ(*cache->Read("Long", SoundCache::KeyOf(recipe), 1, frames), *expected)
      << "the damaged copy was replaced";

  std::ofstream(dir_ / "blocked") << "not a folder";
  CachedSound unstored("Long", recipe, "sounds.json",
                       std::make_shared<SoundCache>(dir_ / "blocked"), 1, frames);
  auto kept = unstored.Load();
  EXPECT_EQ(*kept, *expected);
  // Equal pointers show that the second Load returned the same buffer.
  EXPECT_EQ(unstored.Load(), kept) << "what cannot be stored is kept, not made again";
}

// All of a stream's samples, read a piece at a time as a voice reads them.
AudioClip::Pcm ReadAll(AudioClip::Stream& stream, size_t count) {
  AudioClip::Pcm all(count);
  // Steps in samples; the last piece takes only what remains, since a read beyond the end would
  // fail. A count of 2500 is read as 1000, 1000 and 500.
  for (size_t first = 0; first < count; first += 1000) {
    EXPECT_TRUE(stream.Read(static_cast<int64_t>(first), all.data() + first,
                            std::min<size_t>(1000, count - first)));
  }
  return all;
}

TEST_F(SoundCacheFileTest, ALongSoundPlaysFromItsFileWithoutBeingHeld) {
  const json recipe = json::parse(kLongRecipe);
  const auto expected = Made(recipe);
  const int64_t frames = static_cast<int64_t>(expected->size());
  auto cache = std::make_shared<SoundCache>(dir_ / "sounds");
  // Held by a shared pointer because the clip built further down takes it as its source.
  auto cached = std::make_shared<CachedSound>("Long", recipe, "sounds.json", cache, 1, frames);
  CachedSound& sound = *cached;
  auto stream = sound.Open();
  ASSERT_NE(stream, nullptr) << "a sound the cache lacks is made and stored, then streamed";
  EXPECT_TRUE(sound.InCache());
  // What plays stays what was checked even when the file goes meanwhile.
  fs::remove(cache->FileOf("Long", SoundCache::KeyOf(recipe)));
  // Everything is read only after the file was removed, so a stream that looked the file up again
  // by name would fail here.
  EXPECT_EQ(ReadAll(*stream, expected->size()), *expected);
  auto again = sound.Open();
  ASSERT_NE(again, nullptr) << "and made again once gone";
  EXPECT_EQ(ReadAll(*again, expected->size()), *expected);

  AudioClip clip(1, frames, cached);
  AudioClip::Playback playback = clip.Open();
  EXPECT_NE(playback.stream, nullptr);
  EXPECT_EQ(playback.samples, nullptr) << "a clip playing from the cache holds no samples";

  std::ofstream(dir_ / "blocked") << "not a folder";
  CachedSound unstored("Long", recipe, "sounds.json",
                       std::make_shared<SoundCache>(dir_ / "blocked"), 1, frames);
  EXPECT_EQ(unstored.Open(), nullptr) << "what cannot be stored is not streamed";
  EXPECT_EQ(*unstored.Load(), *expected) << "but kept";
  // Still null after Load: holding the samples in memory does not turn them into a stream, so
  // playing such a sound has to go through Load.
  EXPECT_EQ(unstored.Open(), nullptr);
}

TEST_F(SoundCacheFileTest, TheGamesLongSoundsAreMadeAheadOnceAndPlayedFromTheCache) {
  const fs::path path = dir_ / "sounds.json";
  std::ofstream(path) << R"({"sounds": {"TestShort": {"type": "tone"}, "TestLong": )" << kLongRecipe
                      << "}}";
  auto cache = std::make_shared<SoundCache>(dir_ / "sounds");
  SoundOptions options;
  options.cache = cache;
  SoundSet set = LoadSoundRecipes(path.string(), options);
  // Both sounds count as clips, although the long one has only been measured so far and waits in
  // `unmade`.
  EXPECT_EQ(set.clips, 2);
  ASSERT_EQ(set.unmade.size(), 1u);
  EXPECT_EQ(set.unmade[0]->name(), "TestLong");
  {
    // The maker takes over the list of unmade sounds, and Finish comes before any look at the
    // cache. The block also ends the maker's life before the checks begin.
    SoundMaker maker(std::move(set.unmade));
    maker.Finish();
  }
  const AudioClip* clip = Assets::Find<AudioClip>("TestLong");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(
      cache->Holds("TestLong", SoundCache::KeyOf(json::parse(kLongRecipe)), 1, clip->frames()));
  EXPECT_EQ(*clip->Samples(), *Made(json::parse(kLongRecipe)));
  EXPECT_TRUE(LoadSoundRecipes(path.string(), options).unmade.empty())
      << "a second start finds the sound in the cache";
  EXPECT_TRUE(LoadSoundRecipes(path.string()).unmade.empty()) << "without a cache nothing is";
  // Registered clips are found through static calls and would otherwise still be there for later
  // tests.
  Assets::Clear();
}

// Points the cache folder environment at test values and puts the real ones back afterwards.
TEST(SoundCacheTest, TheCacheFolderFollowsTheUsersCacheHome) {
  // Optional, so that a variable that was not set can be told from one set to an empty text and be
  // unset again at the end.
  std::optional<std::string> saved[2];
  const char* names[2] = {"XDG_CACHE_HOME", "HOME"};
  for (int i = 0; i < 2; ++i) {
    // Copied into a string at once, as the pointer from getenv may no longer be valid after setenv
    // changes the variable.
    if (const char* value = std::getenv(names[i])) saved[i] = value;
  }
  setenv("HOME", "/home/ann", 1);
  for (const auto& [cacheHome, expected] :
       {std::pair{"/srv/cache", "/srv/cache/drivetown"},
        std::pair{"relative/cache", "/home/ann/.cache/drivetown"},
        std::pair{"", "/home/ann/.cache/drivetown"}}) {
    setenv("XDG_CACHE_HOME", cacheHome, 1);
    // An expectation and not an assertion: a failed ASSERT would leave the test before the loop
    // below restores the environment for the rest of the process.
    EXPECT_EQ(SoundCache::DefaultFolder(), fs::path(expected)) << cacheHome;
  }
  for (int i = 0; i < 2; ++i) {
    if (saved[i]) {
      setenv(names[i], saved[i]->c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

}  // namespace
}  // namespace engine
