/*
 * Stores crash reports on disk and turns the raw stack addresses in them into names. A fresh
 * report ends with the crashed process's memory map, and the map's title line marks it as still to
 * be named; the line goes once naming succeeds or is given up. NameStacks and the crash handler
 * both use NameReportStackInHelper, which forks, runs NameReportStack in the child and judges it
 * by its exit status. List supplies the newest-first order that pruning and the unread check build
 * on.
 */
#include "packages/crash/ReportFolder.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "packages/crash/Symbolizer.h"

namespace crash {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLastRead = "last-read";
constexpr const char* kHelperFailed = "(the symbolizer failed on this report; addresses only)";

bool IsReport(const fs::path& file) {
  const std::string name = file.filename().string();
  return name.starts_with(report::kFileStart) && name.ends_with(report::kFileEnd);
}

std::vector<std::string> ReadLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Replaces a file's text through a temporary beside it, so a reader never sees half of it.
bool Rewrite(const fs::path& file, const std::vector<std::string>& lines) {
  const fs::path temporary = file.string() + ".new";
  {
    // The inner block closes the stream, and so flushes it, before the rename puts the temporary
    // in place.
    std::ofstream out(temporary, std::ios::trunc);
    for (const std::string& line : lines) out << line << "\n";
    if (!out) return false;
  }
  std::error_code error;
  fs::rename(temporary, file, error);
  return !error;
}

bool NeedsNames(const fs::path& file) {
  for (const std::string& line : ReadLines(file)) {
    if (line == report::kMapTitle) return true;
  }
  return false;
}

// "  #3 0x55d0c2a1b2c3" -> the address; nothing for other lines.
std::optional<std::uintptr_t> FrameAddress(const std::string& line) {
  const size_t hex = line.find(" 0x");
  if (!line.starts_with("  #") || hex == std::string::npos) return std::nullopt;
  // hex + 1 skips the space, so that parsing starts at 0x and stops at the first character that is
  // no hex digit.
  return static_cast<std::uintptr_t>(std::strtoull(line.c_str() + hex + 1, nullptr, 16));
}

std::string Described(const std::string& frameLine, const NamedFrame& frame) {
  std::string text = frameLine;
  text += " " + (frame.function.empty() ? std::string("??") : frame.function);
  if (!frame.file.empty()) text += " at " + frame.file + ":" + std::to_string(frame.line);
  if (!frame.module.empty()) text += " in " + fs::path(frame.module).filename().string();
  return text;
}

}  // namespace

std::vector<fs::path> ReportFolder::List() const {
  std::vector<fs::path> reports;
  std::error_code error;
  // With the error code, a missing folder gives an empty list instead of an exception. The
  // last-read marker and the .new temporaries do not pass IsReport.
  for (const auto& entry : fs::directory_iterator(folder_, error)) {
    if (entry.is_regular_file() && IsReport(entry.path())) reports.push_back(entry.path());
  }
  // Names start with the time, so the newest sorts last.
  std::sort(reports.begin(), reports.end(), [](const fs::path& a, const fs::path& b) {
    // The reversed comparison puts the newest at index 0, where Prune and TakeUnread expect it.
    return a.filename().string() > b.filename().string();
  });
  return reports;
}

void ReportFolder::Prune() const {
  const std::vector<fs::path> reports = List();
  std::error_code error;
  for (size_t i = kKept; i < reports.size(); ++i) fs::remove(reports[i], error);
}

void ReportFolder::NameStacks() const {
  for (const fs::path& file : List()) {
    // A file that an earlier helper has pruned reads as empty and is skipped here.
    if (!NeedsNames(file)) continue;
    if (NameReportStackInHelper(file.c_str(), 10, false)) continue;
    std::vector<std::string> lines = ReadLines(file);
    for (std::string& line : lines) {
      // The changed title no longer equals kMapTitle, so the next call does not try this report
      // again.
      if (line == report::kMapTitle) line = std::string("memory map ") + kHelperFailed + ":";
    }
    Rewrite(file, lines);
  }
}

std::optional<fs::path> ReportFolder::TakeUnread() const {
  const std::vector<fs::path> reports = List();
  if (reports.empty()) return std::nullopt;
  std::string lastRead;
  std::ifstream(folder_ / kLastRead) >> lastRead;
  const std::string newest = reports.front().filename().string();
  // Not a plain equality test: if the newest report was deleted, the older one now in front is not
  // handed out again. Unread reports older than the one taken are passed over for good.
  if (!lastRead.empty() && newest <= lastRead) return std::nullopt;
  std::ofstream(folder_ / kLastRead, std::ios::trunc) << newest << "\n";
  return reports.front();
}

bool NameReportStack(const fs::path& file) {
  const std::vector<std::string> lines = ReadLines(file);
  auto mapStart = std::find(lines.begin(), lines.end(), report::kMapTitle);
  if (mapStart == lines.end()) return false;
  std::string map;
  for (auto line = mapStart + 1; line != lines.end(); ++line) map += *line + "\n";

  std::vector<std::uintptr_t> addresses;
  std::vector<size_t> frameLines;
  bool inStack = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == report::kStackTitle) {
      inStack = true;
      continue;
    }
    if (!inStack) continue;
    const auto address = FrameAddress(lines[i]);
    // The blank line after the frames ends the list.
    if (!address) break;
    addresses.push_back(*address);
    frameLines.push_back(i);
  }
  const std::vector<NamedFrame> named = Symbolizer::Name(map, addresses);
  // The frame indexes stay valid in this shorter copy because the stack stands before the map in a
  // report.
  std::vector<std::string> rewritten(lines.begin(), mapStart);
  for (size_t i = 0; i < frameLines.size(); ++i) {
    rewritten[frameLines[i]] = Described(lines[frameLines[i]], named[i]);
  }
  // The map only served the naming; a named report is for reading.
  while (!rewritten.empty() && rewritten.back().empty()) rewritten.pop_back();
  return Rewrite(file, rewritten);
}

bool NameReportStackInHelper(const char* report, int seconds, bool inSignalHandler) {
  const pid_t child = inSignalHandler ? _Fork() : fork();
  if (child < 0) return false;
  if (child == 0) {
    const bool named = NameReportStack(report);
    // The new report may be one more than the folder keeps.
    ReportFolder(fs::path(report).parent_path()).Prune();
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be written a second time.
    _exit(named ? 0 : 1);
  }
  // Waits in short sleeps: a helper stuck on a lock the crashed process held is killed.
  const struct timespec pause = {0, 20 * 1000 * 1000};
  int status = 0;
  // Fifty sleeps of 20 ms make a second, so 5 seconds allow 250 polls.
  for (int waited = 0; waited < seconds * 50; ++waited) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    nanosleep(&pause, nullptr);
  }
  kill(child, SIGKILL);
  // Collects the killed child, which would otherwise remain as a zombie.
  waitpid(child, &status, 0);
  return false;
}

std::string Headline(const fs::path& file) {
  std::string time, cause;
  for (const std::string& line : ReadLines(file)) {
    if (line.starts_with("time: ") && time.empty()) time = line.substr(6);
    if (line.starts_with("signal: ") && cause.empty()) cause = line.substr(8);
    // An exception says more than the SIGABRT it ends in, so it replaces the signal, whichever
    // line comes first.
    if (line.starts_with("exception: ")) cause = line.substr(11);
  }
  return time + "  " + cause;
}

}  // namespace crash
