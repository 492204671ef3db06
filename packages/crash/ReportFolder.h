#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace crash {

// The lines that split a report into its parts, shared by the crash handler that writes a
// report and the code that names its stack afterwards.
namespace report {
inline constexpr const char* kStackTitle = "stack of the crashing thread:";
inline constexpr const char* kLogTitle = "last log lines:";
// Followed by the crashed process's memory map while the stack has no names yet.
inline constexpr const char* kMapTitle = "memory map (the stack is not named yet):";
inline constexpr const char* kFileStart = "crash-";
inline constexpr const char* kFileEnd = ".txt";
}  // namespace report

// The folder of crash reports: one text file per crash, named by its time, the newest kKept kept.
class ReportFolder {
 public:
  static constexpr size_t kKept = 20;

  explicit ReportFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& path() const { return folder_; }

  // Every report, newest first.
  std::vector<std::filesystem::path> List() const;
  // Removes all but the newest kKept reports.
  void Prune() const;
  // Names the stack of every report that has no names yet, each in a helper process (a report
  // that trips the symbolizer up must not bring the game down); a report the helper fails on
  // keeps its addresses and is marked as such.
  void NameStacks() const;
  // The newest report not handed out before, which is then remembered as read.
  std::optional<std::filesystem::path> TakeUnread() const;

 private:
  std::filesystem::path folder_;
};

// Names the stack of one report from its saved memory map, in this process. False if the
// report needs no naming or cannot be read.
bool NameReportStack(const std::filesystem::path& report);

// Runs NameReportStack in a child process, which then prunes the report's folder, and waits for
// it at most `seconds`; true if the child named the stack. With `inSignalHandler` the parent's side
// is async-signal-safe (the child is made without the fork handlers, which would wait for locks the
// crashed thread may hold).
bool NameReportStackInHelper(const char* report, int seconds, bool inSignalHandler);

// The time and cause of a report, one line: "2026-12-25 14:30:07 UTC  SIGSEGV (...)".
std::string Headline(const std::filesystem::path& report);

}  // namespace crash
