#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "packages/crash/ReportFolder.h"
#include "tests/packages/crash/CrashFolder.h"

extern char** environ;

namespace crash::testing {
namespace {

// How a child ended: the signal that ended it, or -1 with the exit code.
struct Ending {
  int signal = -1;
  int code = -1;
};

// Runs the crash child in one mode and waits for it, at most 60 s (a hang fails the test).
Ending RunChild(const std::string& mode, const std::filesystem::path& folder) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!std::string(*entry).starts_with("ASAN_OPTIONS=")) environment.emplace_back(*entry);
  }
  // In the sanitizer build the reporter, not the sanitizer, must see the fatal signals; the
  // crashing child leaks by design.
  environment.emplace_back(
      "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
      "handle_abort=0:allow_user_segv_handler=1:detect_leaks=0");
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = CRASH_CHILD, modeArg = mode, folderArg = folder.string();
  char* argv[] = {program.data(), modeArg.data(), folderArg.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return {};
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the " << mode << " child hung";
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFSIGNALED(status)) return {WTERMSIG(status), -1};
  return {-1, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

struct CrashCase {
  const char* mode;
  int signal;
  const char* function;  // the crashing function, as the stack names it
  const char* cause;     // the report's signal or exception line
};

void PrintTo(const CrashCase& c, std::ostream* out) {
  *out << c.mode;
}

class ChildCrash : public CrashFolder, public ::testing::WithParamInterface<CrashCase> {};

// Each way of crashing leaves exactly one report that names the crashing function (with its
// file and line), the signal or exception, the version, the scene and the last 200 log lines;
// the child ends with the original signal.
TEST_P(ChildCrash, LeavesOneNamedReportAndEndsWithTheSignal) {
  const CrashCase& c = GetParam();
  const Ending ending = RunChild(c.mode, folder_);
  EXPECT_EQ(ending.signal, c.signal) << "exit code " << ending.code;

  const auto reports = ReportFolder(folder_).List();
  ASSERT_EQ(reports.size(), 1u);
  const std::string text = Read(reports.front());
  SCOPED_TRACE(text);
  EXPECT_TRUE(text.starts_with("crash_child crash report\n"));
  EXPECT_NE(text.find(c.cause), std::string::npos);
  EXPECT_NE(text.find("version: 1.2.3\n"), std::string::npos);
  EXPECT_NE(text.find("build: test build, binary "), std::string::npos);
  EXPECT_NE(text.find("scene: ChildScene\n"), std::string::npos);

  // The crashing function is named in the stack, with its source file and line.
  const size_t stack = text.find(report::kStackTitle);
  const size_t log = text.find(report::kLogTitle);
  ASSERT_NE(stack, std::string::npos);
  ASSERT_NE(log, std::string::npos);
  const std::string frames = text.substr(stack, log - stack);
  const size_t named = frames.find(c.function);
  ASSERT_NE(named, std::string::npos) << "no frame names " << c.function;
  const std::string frame = frames.substr(named, frames.find('\n', named) - named);
  EXPECT_NE(frame.find("CrashChild.cpp:"), std::string::npos) << frame;
  EXPECT_NE(frames.find("main at "), std::string::npos);
  // Named reports drop the memory map they were named from.
  EXPECT_EQ(text.find(report::kMapTitle), std::string::npos);

  // The last 200 of the child's 250 log lines, oldest first.
  const std::string lines = text.substr(log);
  EXPECT_EQ(lines.find("child line 49\n"), std::string::npos);
  EXPECT_NE(lines.find("  child line 50\n"), std::string::npos);
  EXPECT_LT(lines.find("child line 50\n"), lines.find("child line 249\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Reporter, ChildCrash,
    ::testing::Values(CrashCase{"null", SIGSEGV, "DereferenceNull()",
                                "signal: SIGSEGV (invalid memory access) at address 0x0\n"},
                      CrashCase{"throw", SIGABRT, "ThrowUncaught()",
                                "exception: uncaught std::runtime_error: the brakes failed\n"},
                      CrashCase{"abort", SIGABRT, "AbortNow()",
                                "signal: SIGABRT (the game aborted)\n"}),
    [](const auto& info) { return std::string(info.param.mode); });

using ReporterFault = CrashFolder;

// The reporter faults while it describes an exception: the process still ends, promptly and
// with a fatal signal, and the fault is what the report records.
TEST_F(ReporterFault, ACrashInsideTheReporterEndsTheProcess) {
  const auto started = std::chrono::steady_clock::now();
  const Ending ending = RunChild("bad-what", folder_);
  EXPECT_EQ(ending.signal, SIGSEGV);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  const auto reports = ReportFolder(folder_).List();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(Read(reports.front()).find("signal: SIGSEGV"), std::string::npos);
}

// A crash with the folder already full keeps the newest 20, its own among them.
TEST_F(ReporterFault, ACrashIntoAFullFolderKeepsTheNewestTwenty) {
  std::filesystem::create_directories(folder_);
  for (int i = 0; i < 20; ++i) {
    std::ofstream(folder_ / ("crash-20200101-0000" + std::to_string(10 + i) + "-1.txt")) << "old\n";
  }
  EXPECT_EQ(RunChild("abort", folder_).signal, SIGABRT);
  const auto reports = ReportFolder(folder_).List();
  ASSERT_EQ(reports.size(), ReportFolder::kKept);
  EXPECT_NE(Read(reports.front()).find("AbortNow()"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "crash-20200101-000010-1.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "crash-20200101-000011-1.txt"));
}

}  // namespace
}  // namespace crash::testing
