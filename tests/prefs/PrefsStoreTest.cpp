// Behaviour every store must show, run against the in-memory store and the file store alike.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Each test body runs once per entry in the list at the bottom, where a StoreKind pairs a display
// name with a function that builds the store behind the PrefsStore interface. The fixture builds a
// new store in its own TempDir for each test. SetUp clears the captured log before the store is
// made, and TearDown turns every captured error line into a failure, so a test fails on a logged
// error even when all its values match.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<PrefsStore>(const TempDir&)> make;
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) {
  *out << kind.name;
}

class PrefsStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    store_ = GetParam().make(dir_);
  }
  void TearDown() override {
    for (const LogLine& line : Log::Captured()) {
      EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
  }

  // Declared before store_ and so destroyed after it: the store closes while its folder object
  // still exists.
  TempDir dir_;
  std::unique_ptr<PrefsStore> store_;
};

TEST_P(PrefsStoreTest, AbsentKeysReadAsTheDefault) {
  EXPECT_EQ(store_->GetInt("Cash"), 0);
  EXPECT_EQ(store_->GetInt("GraphicsPreset", 2), 2);
  EXPECT_EQ(store_->GetInt("Levels0", -1), -1);
  EXPECT_EQ(store_->GetFloat("Music"), 0.0f);
  EXPECT_EQ(store_->GetFloat("Sound", 0.75f), 0.75f);
}

TEST_P(PrefsStoreTest, IntsAndFloatsWithOneNameAreSeparateEntries) {
  store_->SetInt("Sound", 3);
  EXPECT_EQ(store_->GetFloat("Sound", -1.0f), -1.0f) << "an int must not answer a float read";

  store_->SetFloat("Sound", 0.75f);
  store_->SetFloat("Music", 0.5f);
  EXPECT_EQ(store_->GetInt("Sound"), 3);
  EXPECT_EQ(store_->GetFloat("Sound"), 0.75f);
  EXPECT_EQ(store_->GetInt("Music", 9), 9) << "a float must not answer an int read";

  store_->SetInt("Sound", 4);
  EXPECT_EQ(store_->GetFloat("Sound"), 0.75f) << "writing the int must leave the float alone";
}

TEST_P(PrefsStoreTest, KeysAreCaseSensitiveAndExact) {
  // The reads below are near misses of these two keys: other case, a trailing space, one character
  // short, one too many.
  store_->SetInt("decal", 1);
  store_->SetInt("Decals1", 1);
  EXPECT_EQ(store_->GetInt("Decal"), 0);
  EXPECT_EQ(store_->GetInt("DECAL"), 0);
  EXPECT_EQ(store_->GetInt("decal "), 0);
  EXPECT_EQ(store_->GetInt("Decals"), 0);
  EXPECT_EQ(store_->GetInt("Decals10"), 0);

  store_->SetInt("Decal", 7);
  EXPECT_EQ(store_->GetInt("decal"), 1);
  EXPECT_EQ(store_->GetInt("Decal"), 7);
}

TEST_P(PrefsStoreTest, TheLastWriteWins) {
  store_->SetInt("Cash", 100);
  store_->SetInt("Cash", -250);
  store_->SetFloat("FS", 0.2f);
  store_->SetFloat("FS", 0.3f);
  EXPECT_EQ(store_->GetInt("Cash"), -250);
  // 0.3f has no exact binary form, so this exact comparison holds only if the same float comes
  // back unrounded.
  EXPECT_EQ(store_->GetFloat("FS"), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsStoreTest,
    ::testing::Values(
        StoreKind{"Memory", [](const TempDir&) { return std::make_unique<MemoryPrefs>(); }},
        StoreKind{"Sqlite",
                  [](const TempDir& dir) { return SqlitePrefs::Open(dir / "prefs.db"); }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
