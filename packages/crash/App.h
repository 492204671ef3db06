#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "packages/crash/DependencyTask.h"

namespace crash {

// The reporter's own name, as its messages give it.
inline constexpr std::string_view kProductName = "Crash Reporter";

// What the program tells the reporter about itself before the first check.
struct AppOptions {
  std::string productName;  // heads each report ("drivetown crash report")
  std::string version;
  std::string build;  // optional; the binary's own build id is always added
  std::filesystem::path reportsFolder;
  std::string symbolizer = "libdw.so.1";
};

// The reporter's app: its options, the dependency check and the default instance.
class App {
 public:
  // Sets the options every later check and the default instance use, and starts keeping the
  // log's last lines for reports.
  static void SetOptions(AppOptions options);
  static AppOptions Options();

  // Checks on a worker thread, and repairs where it can (by creating the reports folder), what
  // the reporter needs: a reports folder that can be written and a symbolizer that loads.
  static DependencyTask CheckAndFixDependenciesAsync();

  // The default instance, initialised on first use from the options set by then.
  static App& DefaultInstance();
  static bool IsInitialised();

  // The newest report this process has not yet shown, worked out once per process (stacks
  // still without names are named first, old reports pruned); its path is logged when found.
  static std::optional<std::filesystem::path> UnreadReport();

  // $XDG_STATE_HOME/<product>/crashes, or ~/.local/state/<product>/crashes.
  static std::filesystem::path DefaultReportsFolder(std::string_view product);

  const AppOptions& options() const { return options_; }

 private:
  explicit App(AppOptions options);

  AppOptions options_;
};

}  // namespace crash
