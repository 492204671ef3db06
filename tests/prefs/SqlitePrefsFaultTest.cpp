// A passing fault (a full disk, an I/O error, a file or folder the game may not write, a second
// copy of the game) never costs the player a saved coin or key: the file stays where it is, the
// game plays from what it could read and says once that it is not saving.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using Call = FaultVfs::Call;
using File = FaultVfs::File;

int CountErrors(std::string_view text) {
  int count = 0;
  for (const LogLine& line : Log::Captured()) {
    if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) ++count;
  }
  return count;
}

// Files in the folder other than the log and index SQLite keeps beside a database.
int FilesIn(const std::filesystem::path& dir) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with("-wal") && !name.ends_with("-shm")) ++count;
  }
  return count;
}

// The player's progress before the faulty run.
void SaveProgress(const std::filesystem::path& file) {
  std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file);
  prefs->SetInt("Cash", 500);
  prefs->SetInt("Levels0", 1);
  prefs->SetInt("Levels1", 1);
  prefs->SetFloat("Music", 0.5f);
}

// What a short run does: a level completed (its cash and key together) and a slider moved.
void PlayARun(PrefsStore& prefs) {
  prefs.Atomically([&] {
    prefs.SetInt("Cash", prefs.GetInt("Cash") + 250);
    prefs.SetInt("Levels2", 1);
  });
  prefs.SetFloat("Music", 0.25f);
}

struct StoreFault {
  const char* name;
  bool atOpen;  // armed before the store opens, else after
  std::function<void(FaultVfs&)> arm;
  const char* reason;  // part of the one error line
  bool readsProgress;  // the run plays from the saved progress (else from defaults)
  // Once the fault passes, the run's changes reach the file; never for changes made from
  // defaults over a file that could not be read.
  bool savedOnceItPasses;
};

void PrintTo(const StoreFault& fault, std::ostream* out) {
  *out << fault.name;
}

void FullDisk(FaultVfs& faults) {
  for (Call call : {Call::Write, Call::Truncate}) faults.Add({call, File::Any, SQLITE_FULL});
  faults.Add({Call::ShmMap, File::Any, SQLITE_IOERR_SHMSIZE});
}

const StoreFault kFaults[] = {
    {"FullDiskAtOpen", true, FullDisk, "cannot be read", true, true},
    {"FullDiskAtWrite", false,
     [](FaultVfs& faults) {
       faults.Add({Call::Write, File::Any, SQLITE_FULL});
     },
     "database or disk is full", true, true},
    {"IoErrorAtOpen", true,
     [](FaultVfs& faults) {
       faults.Add({Call::Read, File::Database, SQLITE_IOERR_READ});
     },
     "nothing in it can be read either", false, false},
    {"IoErrorAtWrite", false,
     [](FaultVfs& faults) {
       faults.Add({Call::Write, File::Any, SQLITE_IOERR_WRITE});
     },
     "disk I/O error", true, true},
    {"FileMayNotBeOpened", true,
     [](FaultVfs& faults) {
       faults.Add({Call::Open, File::Database, SQLITE_CANTOPEN});
     },
     "cannot be opened", false, false},
    {"FileMayNotBeWritten", true,
     [](FaultVfs& faults) {
       faults.Add({Call::Open, File::Database, FaultVfs::kOpenReadOnly});
     },
     "cannot be written to", true, true},
    {"FolderMayNotBeWritten", true, [](FaultVfs& faults) { faults.ForbidNewFiles(); },
     "cannot be read (unable to open database file)", true, true},
};

class SqlitePrefsFaultTest
    : public ::testing::TestWithParam<std::tuple<StoreFault, bool /* fault passes */>> {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
  }

  TempDir dir_;
  std::filesystem::path file_ = dir_ / "prefs.db";
};

TEST_P(SqlitePrefsFaultTest, LeavesTheSavedCashAndKeysIntact) {
  const auto& [fault, passes] = GetParam();
  SaveProgress(file_);
  const int filesBefore = FilesIn(dir_.Path());
  {
    FaultVfs faults;
    if (fault.atOpen) fault.arm(faults);
    Log::ClearCapture();
    std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file_);
    if (!fault.atOpen) {
      EXPECT_EQ(prefs->GetInt("Cash"), 500);
      fault.arm(faults);
    }
    PlayARun(*prefs);
    prefs->SetInt("Levels3", 1);

    // The run goes on from memory.
    EXPECT_EQ(prefs->GetInt("Cash"), fault.readsProgress ? 750 : 250);
    EXPECT_EQ(prefs->GetInt("Levels0"), fault.readsProgress ? 1 : 0);
    EXPECT_EQ(prefs->GetInt("Levels2"), 1);
    EXPECT_EQ(prefs->GetFloat("Music"), 0.25f);
    EXPECT_FALSE(prefs->Saved());
    EXPECT_EQ(CountErrors("progress is not being saved"), 1) << "said once, not per write";
    EXPECT_EQ(CountErrors(fault.reason), 1);
    EXPECT_EQ(CountErrors("moved it to"), 0);
    if (passes) faults.Clear();
  }

  EXPECT_EQ(FilesIn(dir_.Path()), filesBefore) << "nothing set aside, nothing left behind";
  Log::ClearCapture();
  std::unique_ptr<SqlitePrefs> next = SqlitePrefs::Open(file_);
  EXPECT_FALSE(Log::Saw("", LogLevel::Error)) << "the next start is a normal one";
  const bool runSaved = passes && fault.savedOnceItPasses;
  EXPECT_EQ(next->GetInt("Cash"), runSaved ? 750 : 500);
  EXPECT_EQ(next->GetInt("Levels0"), 1);
  EXPECT_EQ(next->GetInt("Levels1"), 1);
  EXPECT_EQ(next->GetInt("Levels2"), runSaved ? 1 : 0);
  EXPECT_EQ(next->GetInt("Levels3"), runSaved ? 1 : 0);
  EXPECT_EQ(next->GetFloat("Music"), runSaved ? 0.25f : 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Faults, SqlitePrefsFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kFaults), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<SqlitePrefsFaultTest::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "ThenPasses" : "Lasting");
                         });

class SqlitePrefsCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
  }

  TempDir dir_;
  std::filesystem::path file_ = dir_ / "prefs.db";
};

TEST_F(SqlitePrefsCopiesTest, ASecondCopyMakingTheStoreBetweenTheChecksIsNotSetAside) {
  FaultVfs faults;
  std::unique_ptr<SqlitePrefs> second;
  // The first copy's second look at the new, empty file: the other copy starts and makes the
  // store right then, and adds its coins.
  FaultVfs::Fault secondStarts(Call::Lock, File::Database);
  secondStarts.lockLevel = SQLITE_LOCK_SHARED;
  secondStarts.skip = 1;
  secondStarts.times = 1;
  secondStarts.before = [&] {
    second = SqlitePrefs::Open(file_);
    second->Atomically([&] { second->SetInt("Cash", second->GetInt("Cash") + 100); });
  };
  faults.Add(secondStarts);
  std::unique_ptr<SqlitePrefs> first = SqlitePrefs::Open(file_);
  ASSERT_NE(second, nullptr) << "the second copy never started";
  first->Atomically([&] { first->SetInt("Cash", first->GetInt("Cash") + 40); });

  EXPECT_TRUE(first->PersistsToDisk());
  EXPECT_TRUE(second->PersistsToDisk());
  EXPECT_FALSE(Log::Saw("", LogLevel::Error));
  EXPECT_EQ(FilesIn(dir_.Path()), 1) << "nothing set aside";
  first.reset();
  second.reset();
  EXPECT_EQ(SqlitePrefs::Open(file_)->GetInt("Cash"), 140);
}

TEST_F(SqlitePrefsCopiesTest, CopiesStartingTogetherOnAnEmptyFolderKeepEachOthersCoins) {
  constexpr int kCopies = 6;
  constexpr int kRunsEach = 40;
  // Each copy is a process of its own, started before anything opens the file here.
  int startFds[2];
  ASSERT_EQ(pipe(startFds), 0);
  std::vector<pid_t> copies;
  for (int copy = 0; copy < kCopies; ++copy) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(startFds[1]);
      char go = 0;
      if (read(startFds[0], &go, 1) != 0) _exit(4);  // all start when the pipe closes
      Log::SetEcho(false);
      std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file_);
      for (int run = 0; run < kRunsEach; ++run) {
        prefs->Atomically([&] { prefs->SetInt("Cash", prefs->GetInt("Cash") + 10); });
      }
      const bool clean =
          prefs->Saved() && prefs->PersistsToDisk() && !Log::Saw("", LogLevel::Error);
      prefs.reset();
      _exit(clean ? 0 : 3);
    }
    copies.push_back(child);
  }
  close(startFds[0]);
  close(startFds[1]);
  for (pid_t child : copies) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy failed, " << status;
  }
  EXPECT_EQ(FilesIn(dir_.Path()), 1) << "one store, nothing set aside";
  EXPECT_EQ(SqlitePrefs::Open(file_)->GetInt("Cash"), kCopies * kRunsEach * 10);
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(SqlitePrefsCopiesTest, AFileThatMayNotBeWrittenIsReadAndLeftAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  SaveProgress(file_);
  const std::string original = ReadBytes(file_);
  std::filesystem::permissions(file_, std::filesystem::perms::owner_read);
  {
    std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file_);
    EXPECT_EQ(prefs->GetInt("Cash"), 500);
    PlayARun(*prefs);
    EXPECT_EQ(prefs->GetInt("Cash"), 750);
    EXPECT_TRUE(Log::Saw("cannot be written to", LogLevel::Error));
  }
  EXPECT_EQ(FilesIn(dir_.Path()), 1);
  EXPECT_EQ(ReadBytes(file_), original);
}

// The files as the game leaves them when it is killed: the log still holds the last commits.
void CopyWhileOpen(const std::filesystem::path& from, const std::filesystem::path& to) {
  for (const char* suffix : {"", "-wal"}) {
    std::filesystem::copy_file(from.string() + suffix, to.string() + suffix);
  }
}

TEST_F(SqlitePrefsCopiesTest, ADamagedLogThatDropsCommitsIsReportedAndKept) {
  const std::filesystem::path killed = dir_ / "killed.db";
  {
    std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file_);
    for (int level = 0; level < 6; ++level) prefs->SetInt("Levels" + std::to_string(level), 1);
    CopyWhileOpen(file_, killed);
  }
  // One byte of the third commit's page (32-byte header, then 24-byte frame header and a page
  // of 4096 bytes per frame).
  const std::filesystem::path wal = killed.string() + "-wal";
  std::string log = ReadBytes(wal);
  const size_t frame = 24 + 4096;
  ASSERT_GE(log.size(), 32 + 6 * frame) << "each write was expected to be one frame";
  log[32 + 2 * frame + 24 + 4000] ^= 0x5a;
  std::ofstream(wal, std::ios::binary) << log;

  Log::ClearCapture();
  std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(killed);
  EXPECT_TRUE(Log::Saw("the write-ahead log " + wal.string() +
                           " is damaged at frame 3: 4 committed change(s) after it cannot be "
                           "read and are lost; kept a copy in " +
                           wal.string() + ".damaged-",
                       LogLevel::Error));
  EXPECT_EQ(prefs->GetInt("Levels1"), 1) << "what came before the damage is read";
  EXPECT_EQ(prefs->GetInt("Levels2"), 0);
  int copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    if (entry.path().filename().string().starts_with("killed.db-wal.damaged-")) {
      ++copies;
      EXPECT_EQ(ReadBytes(entry.path()), log) << "the copy keeps the damaged log's bytes";
    }
  }
  EXPECT_EQ(copies, 1);
}

// A kill while the last frame is being written leaves it cut short, or whole in size with its
// page only partly new; neither held a finished commit, so neither is damage.
TEST_F(SqlitePrefsCopiesTest, ALastFrameLeftHalfWrittenByAKillIsNotDamage) {
  struct Case {
    const char* what;
    void (*halfWrite)(const std::filesystem::path& wal);
  };
  const Case cases[] = {
      {"cut short",
       [](const std::filesystem::path& wal) {
         std::filesystem::resize_file(wal, std::filesystem::file_size(wal) - 2000);
       }},
      {"page partly old",
       [](const std::filesystem::path& wal) {
         std::string log = ReadBytes(wal);
         log[log.size() - 100] ^= 0x5a;
         std::ofstream(wal, std::ios::binary) << log;
       }},
  };
  for (const Case& c : cases) {
    const std::filesystem::path killed = dir_ / (std::string("killed-") + c.what + ".db");
    {
      std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file_);
      for (int level = 0; level < 4; ++level) prefs->SetInt("Levels" + std::to_string(level), 1);
      CopyWhileOpen(file_, killed);
    }
    c.halfWrite(killed.string() + "-wal");
    Log::ClearCapture();
    std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(killed);
    EXPECT_FALSE(Log::Saw("", LogLevel::Error)) << c.what;
    EXPECT_EQ(prefs->GetInt("Levels2"), 1) << c.what;
  }
}

}  // namespace
}  // namespace engine
