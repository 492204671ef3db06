/*
 * Holds the crash reporter's options for the process, checks what the reporter needs and finds a
 * report left by an earlier run. SetOptions comes first: the check, the default instance and
 * UnreadReport work from the options as they stand when called, and the last two keep their result
 * for the rest of the process. The options sit behind a lock, so threads can set and read them at
 * the same time.
 */
#include "packages/crash/App.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/prefs/UserFolder.h"
#include "packages/crash/ReportFolder.h"
#include "packages/crash/Reporter.h"
#include "packages/crash/Symbolizer.h"

namespace crash {

namespace fs = std::filesystem;

namespace {

struct Configured {
  std::mutex lock;
  AppOptions options;
};

Configured& TheOptions() {
  static Configured configured;
  return configured;
}

std::atomic<bool>& Initialised() {
  static std::atomic<bool> initialised{false};
  return initialised;
}

// A file can be made, written and removed in the folder.
bool CanWrite(const fs::path& folder) {
  // The process id in the name keeps two processes that check the same folder off each other's
  // file.
  const fs::path probe = folder / (".probe-" + std::to_string(getpid()));
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool wrote = write(fd, "ok\n", 3) == 3;
  close(fd);
  // The unlink comes first, so the probe is removed even when the write failed.
  return unlink(probe.c_str()) == 0 && wrote;
}

DependencyStatus Check(const AppOptions& options) {
  // The steps go in order and the first failure is the answer, so a bad folder hides a bad
  // symbolizer.
  if (options.reportsFolder.empty()) return DependencyStatus::UnavailableNotConfigured;
  std::error_code error;
  fs::create_directories(options.reportsFolder, error);
  if (error || !fs::is_directory(options.reportsFolder, error) ||
      !CanWrite(options.reportsFolder)) {
    return DependencyStatus::UnavailableReportsFolder;
  }
  std::string why;
  if (!Symbolizer::Load(options.symbolizer, why)) return DependencyStatus::UnavailableSymbolizer;
  return DependencyStatus::Available;
}

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {
  Initialised() = true;
}

void App::SetOptions(AppOptions options) {
  {
    std::lock_guard<std::mutex> hold(TheOptions().lock);
    TheOptions().options = std::move(options);
  }
  engine::Log::SetTap(&Reporter::KeepLogLine);
}

AppOptions App::Options() {
  std::lock_guard<std::mutex> hold(TheOptions().lock);
  return TheOptions().options;
}

DependencyTask App::CheckAndFixDependenciesAsync() {
  // The options are copied on the calling thread, so a SetOptions made meanwhile does not touch
  // this check.
  return DependencyTask::Run([options = Options()] { return Check(options); });
}

App& App::DefaultInstance() {
  static App instance(Options());
  return instance;
}

bool App::IsInitialised() {
  return Initialised();
}

std::optional<fs::path> App::UnreadReport() {
  // An empty result is kept too: if no folder is set by the first call, later calls also return
  // nothing.
  static const std::optional<fs::path> unread = [] {
    const fs::path folder = Options().reportsFolder;
    if (folder.empty()) return std::optional<fs::path>();
    // The symbolizer is needed to name the stacks; without it reports keep their addresses.
    std::string why;
    Symbolizer::Load(Options().symbolizer, why);
    const ReportFolder reports(folder);
    reports.NameStacks();
    reports.Prune();
    std::optional<fs::path> found = reports.TakeUnread();
    if (found)
      engine::Log::Warning("The game crashed in an earlier run; its report is " + found->string());
    return found;
  }();
  return unread;
}

fs::path App::DefaultReportsFolder(std::string_view product) {
  return engine::UserFolder("XDG_STATE_HOME", fs::path(".local") / "state") / std::string(product) /
         "crashes";
}

}  // namespace crash
