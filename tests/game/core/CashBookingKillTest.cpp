// A completed run's coins and its completion key reach the store together: a game killed at any
// moment of the booking leaves both or neither.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/core/Cash.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/TempDir.h"

namespace game {
namespace {

using engine::FaultVfs;

// The child: books level 3's run of 2500 coins, killing itself at the `killAt`-th write, sync or
// truncation of any file the store touches while booking. Ends normally if the booking needed
// fewer.
[[noreturn]] void BookUntilKilled(const std::filesystem::path& file, int killAt) {
  engine::Log::SetEcho(false);
  FaultVfs faults;  // before the store opens: its files go through it
  engine::Engine engine(engine::SqlitePrefs::Open(file));
  auto calls = std::make_shared<int>(0);
  for (FaultVfs::Call call :
       {FaultVfs::Call::Write, FaultVfs::Call::Sync, FaultVfs::Call::Truncate}) {
    FaultVfs::Fault kill(call);
    kill.before = [calls, killAt] {
      if (++*calls == killAt) raise(SIGKILL);
    };
    faults.Add(kill);
  }
  Cash::BookCompletedRun(2500, "Levels3");
  _exit(engine.Prefs().Saved() ? 0 : 3);
}

TEST(CashBooking, AKillAtAnyWriteOfTheBookingLeavesTheCashAndTheKeyBothOrNeither) {
  engine::Log::SetEcho(false);
  engine::TempDir dir;
  const std::filesystem::path saved = dir / "saved.db";
  {
    std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::Open(saved);
    prefs->SetInt("Cash", 700);
    prefs->SetInt("Levels2", 1);
  }
  int killed = 0;
  bool finished = false;
  for (int killAt = 1; killAt <= 64 && !finished; ++killAt) {
    SCOPED_TRACE("killed at write " + std::to_string(killAt));
    const std::filesystem::path file = dir / ("run" + std::to_string(killAt) + ".db");
    std::filesystem::copy_file(saved, file);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) BookUntilKilled(file, killAt);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++killed;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      finished = true;
    }

    engine::Log::ClearCapture();
    std::unique_ptr<engine::SqlitePrefs> after = engine::SqlitePrefs::Open(file);
    EXPECT_FALSE(engine::Log::Saw("", engine::LogLevel::Error));
    const int cash = after->GetInt("Cash");
    const int key = after->GetInt("Levels3");
    EXPECT_TRUE((cash == 700 && key == 0) || (cash == 3200 && key == 1))
        << "cash " << cash << " with the level key at " << key;
    if (finished) {
      EXPECT_EQ(cash, 3200);
    }
    EXPECT_EQ(after->GetInt("Levels2"), 1);
  }
  EXPECT_TRUE(finished) << "the booking never finished";
  EXPECT_GE(killed, 1) << "no kill landed inside the booking";
}

}  // namespace
}  // namespace game
