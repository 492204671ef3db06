// The file store keeps values across runs, exactly as written, and reads what it cannot make
// sense of as the default with a clear error.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <variant>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

class SqlitePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
  }

  // Runs SQL on the file behind the store's back, as another program or a damaged disk would.
  void RunSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text is copied, and both the error buffer and the connection are released, before the
    // assertion, because a failing ASSERT_EQ returns from this function at once and would skip the
    // cleanup.
    std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << message;
  }

  // Must stay declared before file_, whose initialiser uses it; members are initialised in
  // declaration order.
  TempDir dir_;
  std::filesystem::path file_ = dir_ / "prefs.db";
};

struct StoredValue {
  std::string key;
  std::variant<int, float> value;
};

TEST_F(SqlitePrefsTest, ValuesComeBackBitForBitAfterReopening) {
  // Covers the edges of both types: the int limits, the smallest denormal, the largest float,
  // negative zero, an infinity and a NaN. The key with quotes and DROP TABLE would break a
  // statement that had key text pasted into it.
  const StoredValue values[] = {
      {"Cash", 0},
      {"Levels0", 1},
      {"Debt", -250},
      {"Lowest", INT_MIN},
      {"Highest", INT_MAX},
      {"Sound", 0.75f},
      {"Music", 0.5f},
      {"ButtonSensitivity", 10.0f},
      {"FC", -0.0f},
      {"RC", -3.25f},
      {"Tiny", std::numeric_limits<float>::denorm_min()},
      {"Big", std::numeric_limits<float>::max()},
      {"Falling", -std::numeric_limits<float>::infinity()},
      {"Unset", std::numeric_limits<float>::quiet_NaN()},
      {"Schlüssel mit Leerzeichen", 12},
      {"it's \"quoted\"; DROP TABLE ints;", 13},
      {"", 14},
  };
  {
    // The store lives only in this block, so it is destroyed before the file is opened again and
    // the values read below have to come from disk.
    std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file_);
    ASSERT_TRUE(prefs->PersistsToDisk());
    for (const StoredValue& stored : values) {
      if (const int* number = std::get_if<int>(&stored.value)) {
        prefs->SetInt(stored.key, *number);
      } else {
        prefs->SetFloat(stored.key, std::get<float>(stored.value));
      }
    }
  }

  std::unique_ptr<SqlitePrefs> reopened = SqlitePrefs::Open(file_);
  for (const StoredValue& stored : values) {
    SCOPED_TRACE(stored.key);
    if (const int* number = std::get_if<int>(&stored.value)) {
      // 77 is none of the written values, so a key that went missing cannot pass by returning its
      // default.
      EXPECT_EQ(reopened->GetInt(stored.key, 77), *number);
    } else {
      float expected = std::get<float>(stored.value);
      float actual = reopened->GetFloat(stored.key, 77.0f);
      // Compared as bits because == would fail for NaN, which never equals itself, and would
      // accept 0.0f in place of -0.0f.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(actual), std::bit_cast<std::uint32_t>(expected))
          << "wrote " << expected << ", read " << actual;
    }
  }
  EXPECT_FALSE(Log::Saw("", LogLevel::Error));
}

TEST_F(SqlitePrefsTest, ReopeningKeepsTheLatestValueAndCreatesMissingFolders) {
  std::filesystem::path nested = dir_ / "data" / "drivetown" / "prefs.db";
  for (int cash : {100, 350, -20}) {
    // The temporary store is destroyed at the end of the statement, so the read below uses a newly
    // opened one. The first pass needs data/drivetown created; later ones must replace 100 with
    // 350, then with -20.
    SqlitePrefs::Open(nested)->SetInt("Cash", cash);
    EXPECT_EQ(SqlitePrefs::Open(nested)->GetInt("Cash"), cash);
  }
  EXPECT_FALSE(Log::Saw("", LogLevel::Error));
}

TEST_F(SqlitePrefsTest, UnreadableStoredValuesReadAsTheDefaultWithAnError) {
  // The store is opened and written first, since the INSERTs below need its tables to exist.
  SqlitePrefs::Open(file_)->SetInt("Cash", 1);
  // 5000000000 is above INT_MAX (2147483647), while -1 and 4294967296 lie just outside either end
  // of the unsigned 32-bit range.
  RunSql(
      "INSERT INTO ints VALUES('Word', 'abc'), ('Huge', 5000000000), ('Real', 2.5);"
      "INSERT INTO floats VALUES('Negative', -1), ('Wide', 4294967296), ('Text', 'x');");
  std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file_);

  struct Case {
    const char* key;
    bool isFloat;
  };
  for (Case bad : {Case{"Word", false}, Case{"Huge", false}, Case{"Real", false},
                   Case{"Negative", true}, Case{"Wide", true}, Case{"Text", true}}) {
    SCOPED_TRACE(bad.key);
    // Cleared for each key, so an error logged for the previous one cannot satisfy this check.
    Log::ClearCapture();
    if (bad.isFloat) {
      EXPECT_EQ(prefs->GetFloat(bad.key, 0.25f), 0.25f);
    } else {
      EXPECT_EQ(prefs->GetInt(bad.key, 3), 3);
    }
    EXPECT_TRUE(Log::Saw(std::string("\"") + bad.key + "\"", LogLevel::Error));
  }
  EXPECT_EQ(prefs->GetInt("Cash"), 1) << "good values next to bad ones still read";
}

// Points the data folder environment at test values and puts the real ones back afterwards.
class SqlitePrefsDefaultDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // An unset variable is kept as nullopt, distinct from an empty one, so that TearDown can
      // unset it again. The value is copied because a later setenv may invalidate the pointer from
      // getenv.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) Set(name, value);
  }
  static void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SqlitePrefsDefaultDirectoryTest, FollowsTheDataHomeOrFallsBackToTheHomeFolder) {
  struct Case {
    std::optional<std::string> dataHome;
    std::string expected;
  };
  // An absolute data home is used with drivetown appended; an unset or relative one gives way to
  // .local/share under HOME.
  const Case cases[] = {
      {"/srv/data", "/srv/data/drivetown"},
      {std::nullopt, "/home/ann/.local/share/drivetown"},
      {"", "/home/ann/.local/share/drivetown"},
      {"relative/data", "/home/ann/.local/share/drivetown"},
  };
  Set("HOME", "/home/ann");
  for (const Case& test : cases) {
    SCOPED_TRACE(test.dataHome.value_or("(unset)"));
    Set("XDG_DATA_HOME", test.dataHome);
    EXPECT_EQ(SqlitePrefs::DefaultDirectory(), std::filesystem::path(test.expected));
  }
}

}  // namespace
}  // namespace engine
