// A preferences file the game cannot use is kept aside for the player, never overwritten, and
// the game carries on with defaults; a write the disk refuses is kept for the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <regex>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Puts a file or folder that cannot be used, read or written in the way of SqlitePrefs::Open, then
// checks the values the store returns, the bytes left on disk and the errors Log captured. The
// parameterised suite pairs each Make function with the error text it must cause. ReadBytes,
// WriteBytes and RunSql go round the store, so what they show does not depend on the code being
// tested. Captured lines pile up from one Open to the next, so a test clears them before a step
// whose own messages matter.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes can be read back as soon as this returns.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A failed ASSERT leaves only this helper, not the test that called it, and compiles only because
// the function returns void.
void RunSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Files in the folder whose name is "<file>.corrupt-<YYYYMMDD-HHMMSS>", with an optional counter.
std::vector<std::filesystem::path> SetAsideCopies(const std::filesystem::path& file) {
  // The dots of the file's own name are escaped first, so prefs.db becomes prefs\.db and its dot
  // matches nothing but a dot.
  std::regex pattern(std::regex_replace(file.filename().string(), std::regex("\\."), "\\.") +
                     "\\.corrupt-\\d{8}-\\d{6}(-\\d+)?");
  std::vector<std::filesystem::path> copies;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    // The whole name has to match, which leaves out the live file and the -wal and -shm files
    // beside it.
    if (std::regex_match(entry.path().filename().string(), pattern)) {
      copies.push_back(entry.path());
    }
  }
  // A directory is listed in no fixed order; sorting makes the result repeatable.
  std::sort(copies.begin(), copies.end());
  return copies;
}

class SqlitePrefsRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
  }

  // After an unusable file was set aside: the store starts empty, takes writes and keeps them.
  void ExpectFreshWorkingStore(SqlitePrefs& prefs) {
    EXPECT_TRUE(prefs.PersistsToDisk());
    // The default of -1 tells an absent key from a stored 0.
    EXPECT_EQ(prefs.GetInt("Cash", -1), -1);
    EXPECT_EQ(prefs.GetFloat("Music", -1.0f), -1.0f);
    prefs.SetInt("Cash", 42);
    prefs.SetFloat("Music", 0.5f);
    // Drops the error about the file set aside, which would otherwise fail the last check here.
    Log::ClearCapture();
    // Opened while prefs is still open, so the values have to come from the file and not from a
    // clean shutdown of the first store.
    std::unique_ptr<SqlitePrefs> reopened = SqlitePrefs::Open(file_);
    EXPECT_EQ(reopened->GetInt("Cash"), 42);
    EXPECT_EQ(reopened->GetFloat("Music"), 0.5f);
    EXPECT_FALSE(Log::Saw("", LogLevel::Error)) << "the new file must open cleanly";
  }

  TempDir dir_;
  // Initialised from dir_, so it has to stay declared after it.
  std::filesystem::path file_ = dir_ / "prefs.db";
};

// One way a file can be unusable. The make function has to leave a non-empty file at the path it
// is given, and nothing holding it open.
struct UnusableFile {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  const char* reason;  // part of the logged error
};

void PrintTo(const UnusableFile& file, std::ostream* out) {
  *out << file.name;
}

// WithParamInterface adds GetParam without a second Test base, so these tests share the fixture
// with the plain TEST_F ones.
class SqlitePrefsUnusableFileTest : public SqlitePrefsRecoveryTest,
                                    public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(SqlitePrefsUnusableFileTest, IsSetAsideUnchangedAndTheStoreStartsEmpty) {
  GetParam().make(file_);
  std::string original = ReadBytes(file_);
  // ReadBytes gives an empty string for a missing file too, so this stops a maker that produced
  // nothing from passing as a file to compare with.
  ASSERT_FALSE(original.empty());

  std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file_);

  std::vector<std::filesystem::path> copies = SetAsideCopies(file_);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadBytes(copies[0]), original) << "the set-aside file must keep its bytes";
  // The path and the reason are joined by one space, so the reason has to follow the file's name
  // directly in the message.
  EXPECT_TRUE(Log::Saw(file_.string() + " " + GetParam().reason, LogLevel::Error));
  EXPECT_TRUE(Log::Saw("moved it to " + copies[0].string(), LogLevel::Error));
  ExpectFreshWorkingStore(*prefs);
}

void MakeGarbage(const std::filesystem::path& file) {
  std::string bytes;
  // Gives the same bytes on each run, starting 0, 138, 25, which is not the header of an SQLite
  // file. The largest product, 4999 * 7919, still fits an int.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
  WriteBytes(file, bytes);
}

// A sound SQLite database that never sets an application id, so it can be read and has to be
// turned down for what it is, not for damage.
void MakeOtherProgramsDatabase(const std::filesystem::path& file) {
  RunSql(file,
         "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
}

void MakeNewerLayout(const std::filesystem::path& file) {
  // The temporary store is destroyed at the end of this statement, so the file is closed before
  // RunSql changes its version. The application id stays the store's own, which leaves the version
  // as the only thing wrong.
  SqlitePrefs::Open(file)->SetInt("Cash", 5);
  RunSql(file, "PRAGMA user_version = 2;");
}

void MakeOursWithoutTables(const std::filesystem::path& file) {
  // The id and version match, so the check has to reach the tables: ints lacks its value column
  // and floats does not exist.
  RunSql(file,
         "PRAGMA application_id = 1685223028; PRAGMA user_version = 1;"
         "CREATE TABLE ints(key TEXT PRIMARY KEY);");
}

// Our id and version over tables whose values are text: every read would fail.
void MakeOursWithTextValues(const std::filesystem::path& file) {
  RunSql(file,
         "PRAGMA application_id = 1685223028; PRAGMA user_version = 1;"
         "CREATE TABLE ints(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
         "CREATE TABLE floats(key TEXT PRIMARY KEY NOT NULL, bits INTEGER NOT NULL) WITHOUT ROWID;"
         "INSERT INTO ints VALUES('Cash', 'lots');");
}

// A good file with one of its table pages overwritten, as a failing disk leaves it.
void MakeDamagedPage(const std::filesystem::path& file) {
  {
    // The inner scope closes the store before the bytes are read. SQLite moves its write-ahead log
    // into the main file when the last connection closes, so the 2000 rows are in the file that
    // gets damaged.
    std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file);
    for (int i = 0; i < 2000; ++i) prefs->SetInt("Levels" + std::to_string(i), i);
  }
  std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 4u * 4096);
  // Overwrites bytes 20480 to 24575, the sixth page of 4096. The first page, with the header, id
  // and version, stays whole, so only a look at the content can find the damage.
  std::fill(bytes.begin() + 5 * 4096, bytes.begin() + 6 * 4096, '\x5a');
  WriteBytes(file, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqlitePrefsUnusableFileTest,
    ::testing::Values(UnusableFile{"Garbage", MakeGarbage, "cannot be read"},
                      UnusableFile{"OtherProgramsDatabase", MakeOtherProgramsDatabase,
                                   "is not a preferences file of this game"},
                      UnusableFile{"NewerLayout", MakeNewerLayout, "has layout version 2"},
                      UnusableFile{"OursWithoutTables", MakeOursWithoutTables,
                                   "has the wrong tables"},
                      UnusableFile{"OursWithTextValues", MakeOursWithTextValues,
                                   "has the wrong tables (ints has key TEXT, value TEXT, "
                                   "expected key TEXT, value INTEGER)"},
                      UnusableFile{"DamagedPage", MakeDamagedPage, "is damaged"}),
    [](const ::testing::TestParamInfo<UnusableFile>& info) {
      // The name becomes part of the test's name, so it has to be unique and free of spaces and
      // punctuation.
      return std::string(info.param.name);
    });

TEST_F(SqlitePrefsRecoveryTest, AnEmptyFileIsANewStoreNotADamagedOne) {
  // SQLite takes a file of zero bytes as a new database, so nothing here needs to be kept for the
  // player.
  WriteBytes(file_, "");
  std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file_);
  EXPECT_TRUE(SetAsideCopies(file_).empty());
  EXPECT_FALSE(Log::Saw("", LogLevel::Error));
  ExpectFreshWorkingStore(*prefs);
}

// Builds the time part of a set-aside name in local time: 7:08:09 on 5 March 2024 gives
// 20240305-070809. That is 15 characters, well inside the buffer.
std::string TimestampAt(std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

TEST_F(SqlitePrefsRecoveryTest, AnEarlierSetAsideFileIsNeverOverwritten) {
  // Occupy the name for this second and the next two, whichever the store ends up using.
  auto now = std::chrono::system_clock::now();
  std::vector<std::filesystem::path> earlier;
  for (int second = 0; second < 3; ++second) {
    std::filesystem::path name = file_;
    name += ".corrupt-" + TimestampAt(now + std::chrono::seconds(second));
    WriteBytes(name, "earlier " + std::to_string(second));
    earlier.push_back(name);
  }
  // Comes after the names are taken, so the only thing left for Open to move is this garbage.
  MakeGarbage(file_);
  std::string garbage = ReadBytes(file_);

  std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file_);

  for (size_t i = 0; i < earlier.size(); ++i) {
    EXPECT_EQ(ReadBytes(earlier[i]), "earlier " + std::to_string(i));
  }
  std::vector<std::filesystem::path> copies = SetAsideCopies(file_);
  // The three earlier files and the one just moved.
  ASSERT_EQ(copies.size(), 4u);
  // Found by its bytes, since its name depends on the second in which the store opened.
  auto moved = std::find_if(copies.begin(), copies.end(),
                            [&](const auto& copy) { return ReadBytes(copy) == garbage; });
  ASSERT_NE(moved, copies.end());
  // With the plain timestamped name taken, the counter starts at 2.
  EXPECT_TRUE(moved->string().ends_with("-2")) << *moved;
  ExpectFreshWorkingStore(*prefs);
}

TEST_F(SqlitePrefsRecoveryTest, WithNowhereToWriteTheGameStillPlaysFromMemory) {
  // A plain file sits where the data folder should be made.
  std::filesystem::path blocker = dir_ / "blocker";
  WriteBytes(blocker, "not a folder");
  // The parent of this path is a plain file, so no folder can be made there.
  std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(blocker / "prefs.db");

  EXPECT_FALSE(prefs->PersistsToDisk());
  EXPECT_TRUE(Log::Saw("progress is not being saved: cannot create the folder", LogLevel::Error));
  EXPECT_NE(prefs->Name().find("in-memory"), std::string::npos);
  prefs->SetInt("Cash", 300);
  prefs->SetFloat("Sound", 0.75f);
  EXPECT_EQ(prefs->GetInt("Cash"), 300);
  EXPECT_EQ(prefs->GetFloat("Sound"), 0.75f);
  // Ints and floats stay separate entries in the memory fallback as well.
  EXPECT_EQ(prefs->GetInt("Sound"), 0);
  EXPECT_EQ(ReadBytes(blocker), "not a folder");
}

TEST_F(SqlitePrefsRecoveryTest, AFileTheGameMayNotReadIsLeftAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  SqlitePrefs::Open(file_)->SetInt("Cash", 5);
  std::filesystem::permissions(file_, std::filesystem::perms::none);
  // The 9 lives only in this temporary store, which is destroyed at the end of the statement;
  // neither the write nor the closing may touch the file.
  SqlitePrefs::Open(file_)->SetInt("Cash", 9);
  EXPECT_TRUE(SetAsideCopies(file_).empty());
  EXPECT_TRUE(Log::Saw("progress is not being saved", LogLevel::Error));
  // Access has to come back before the last Open, which reads the real content.
  std::filesystem::permissions(file_, std::filesystem::perms::owner_all);
  EXPECT_EQ(SqlitePrefs::Open(file_)->GetInt("Cash"), 5) << "made from defaults: never written";
}

TEST_F(SqlitePrefsRecoveryTest, AFileHeldByAnotherCopyOfTheGameIsLeftAlone) {
  SqlitePrefs::Open(file_)->SetInt("Cash", 5);
  std::string original = ReadBytes(file_);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &holder), SQLITE_OK);
  // BEGIN EXCLUSIVE takes the lock at once instead of at the first write, and the exclusive
  // locking mode keeps it until the connection closes.
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);

  {
    std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file_);
    EXPECT_FALSE(prefs->PersistsToDisk());
    EXPECT_TRUE(Log::Saw("progress is not being saved", LogLevel::Error));
    EXPECT_EQ(prefs->GetInt("Cash"), 5) << "read without waiting for the other copy";
    prefs->SetInt("Cash", 9);
    EXPECT_EQ(prefs->GetInt("Cash"), 9);
  }
  // Runs after the store's scope has ended, so the store also closes while the file is still held
  // and its 9 has no chance to be written.
  sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(holder);

  EXPECT_TRUE(SetAsideCopies(file_).empty());
  EXPECT_EQ(ReadBytes(file_), original);
  EXPECT_EQ(SqlitePrefs::Open(file_)->GetInt("Cash"), 5);
}

// Runs in a child process, which caps the size of the files it may write, as a full disk
// would. Returns 0 when everything held; otherwise says on stderr what broke.
int WriteWhileTheDiskIsFull(const std::filesystem::path& file) {
  Log::SetEcho(false);
  rlimit original{};
  getrlimit(RLIMIT_FSIZE, &original);
  // The cap would also stop the report reaching the parent.
  auto fail = [&original](const std::string& what) {
    setrlimit(RLIMIT_FSIZE, &original);
    std::cerr << what << std::endl;
    return 1;
  };
  std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file);
  prefs->SetInt("Cash", 100);
  prefs->SetFloat("Music", 0.5f);

  // Writing past the size cap raises SIGXFSZ, which ends the process by default. Ignored, it lets
  // the write fail with an error the store can handle.
  signal(SIGXFSZ, SIG_IGN);
  // Cap file sizes at the log's present size. SQLite may reuse the start of its log, so fill
  // it until a write is refused; from then on no commit fits.
  std::error_code noLog;
  std::uintmax_t logSize = std::filesystem::file_size(file.string() + "-wal", noLog);
  if (noLog) return fail("no write-ahead log beside " + file.string());
  // Only the soft limit drops. The hard limit stays, so the process may raise the cap again later
  // without special rights.
  rlimit full{static_cast<rlim_t>(logSize), original.rlim_max};
  setrlimit(RLIMIT_FSIZE, &full);
  Log::ClearCapture();
  int filler = 0;
  // The increment runs after the refused write and before the log is looked at, so the refused
  // value is filler - 1: if writing 7 fails, the loop ends with filler at 8. The bound of 1000
  // ends the loop if nothing is ever refused.
  for (; filler < 1000 && !Log::Saw("", LogLevel::Error); ++filler) {
    prefs->SetInt("Filler", filler);
  }
  if (!Log::Saw(
          "progress is not being saved: cannot save \"Filler\" = " + std::to_string(filler - 1),
          LogLevel::Error)) {
    return fail("the size cap refused nothing, or said nothing clear");
  }

  // With the first error dropped, any error line after the next two writes is a repeat.
  Log::ClearCapture();
  prefs->SetInt("Cash", 250);
  prefs->SetFloat("FC", 0.25f);
  if (Log::Saw("", LogLevel::Error)) return fail("the store said more than once it is not saving");
  if (prefs->GetInt("Cash") != 250) return fail("the refused Cash is not kept for the run");
  if (prefs->GetFloat("FC") != 0.25f) return fail("the refused FC is not kept for the run");
  if (prefs->GetFloat("Music") != 0.5f) return fail("the earlier Music is lost");

  // Room again: the next write goes through and takes the refused ones with it.
  setrlimit(RLIMIT_FSIZE, &original);
  prefs->SetInt("Levels0", 1);
  if (!Log::Saw("saving again")) return fail("no word that saving works again");
  // Closes the store, so the values checked below come from the file and not from its memory.
  prefs.reset();
  Log::ClearCapture();
  std::unique_ptr<SqlitePrefs> reopened = SqlitePrefs::Open(file);
  if (Log::Saw("", LogLevel::Error)) return fail("the file did not reopen cleanly");
  if (reopened->GetInt("Cash") != 250) return fail("Cash was not written out later");
  if (reopened->GetFloat("FC") != 0.25f) return fail("FC was not written out later");
  if (reopened->GetInt("Levels0") != 1) return fail("Levels0 is missing");
  if (reopened->GetFloat("Music") != 0.5f) return fail("Music is missing");
  return 0;
}

TEST_F(SqlitePrefsRecoveryTest, AWriteTheDiskRefusesIsLoggedKeptForTheRunAndWrittenLater) {
  // This style runs the test binary again for the child instead of only forking, and the size cap
  // and ignored signal stay in that child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The return value becomes the exit code, so the 1 from any fail call fails the test. std::_Exit
  // ends the child without running destructors or exit handlers.
  EXPECT_EXIT(std::_Exit(WriteWhileTheDiskIsFull(file_)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
