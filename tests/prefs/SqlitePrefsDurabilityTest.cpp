// A write that has returned survives the game being killed right after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Ints on even indices, floats on odd ones, so both kinds of write are killed mid-way.
std::string KeyFor(int round, int index) {
  return "Round" + std::to_string(round) + "Key" + std::to_string(index);
}
float FloatFor(int index) {
  return static_cast<float>(index) + 0.25f;
}

// The child: writes keys one after another and reports each one on the pipe only after the
// write returned. It never ends by itself; the parent kills it.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int round, int reportFd) {
  Log::SetEcho(false);
  std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file);
  for (int index = 0; index < 10'000'000; ++index) {
    std::string key = KeyFor(round, index);
    if (index % 2 == 0) {
      prefs->SetInt(key, index);
    } else {
      prefs->SetFloat(key, FloatFor(index));
    }
    std::string line = std::to_string(index) + "\n";
    if (write(reportFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(2);
  }
  _exit(3);
}

TEST(SqlitePrefsDurabilityTest, EveryReportedWriteSurvivesSigkill) {
  Log::SetEcho(false);
  TempDir dir;
  std::filesystem::path file = dir / "prefs.db";

  // Each round reopens the file the last killed child left behind.
  const int killAfterLines[] = {50, 400, 1500};
  for (int round = 0; round < 3; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      WriteUntilKilled(file, round, pipeFds[1]);
    }
    close(pipeFds[1]);

    FILE* reports = fdopen(pipeFds[0], "r");
    std::vector<int> reported;
    int index = 0;
    while (reported.size() < static_cast<size_t>(killAfterLines[round]) &&
           std::fscanf(reports, "%d", &index) == 1) {
      reported.push_back(index);
    }
    kill(child, SIGKILL);
    // Lines already in the pipe were written before the kill landed: they count too.
    while (std::fscanf(reports, "%d", &index) == 1) reported.push_back(index);
    std::fclose(reports);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own, status " << status;
    ASSERT_GE(reported.size(), static_cast<size_t>(killAfterLines[round]));

    Log::ClearCapture();
    std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(file);
    EXPECT_FALSE(Log::Saw("", LogLevel::Error)) << "the killed writer damaged the file";
    for (int written : reported) {
      std::string key = KeyFor(round, written);
      if (written % 2 == 0) {
        ASSERT_EQ(prefs->GetInt(key, -1), written) << key << " was reported but is lost";
      } else {
        ASSERT_EQ(prefs->GetFloat(key, -1.0f), FloatFor(written))
            << key << " was reported but is lost";
      }
    }
    if (round > 0) {
      EXPECT_EQ(prefs->GetInt(KeyFor(round - 1, 0), -1), 0) << "an earlier round's keys are lost";
    }
  }
}

}  // namespace
}  // namespace engine
