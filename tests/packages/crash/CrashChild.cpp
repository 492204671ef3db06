// A small program that switches the crash reporter on and then crashes in the way its first
// argument names, so the tests can look at the report it leaves and at how it ended.
//   crash_child MODE REPORTS_FOLDER     MODE: null, throw, abort, bad-what
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "packages/crash/App.h"
#include "packages/crash/Reporter.h"

namespace {

// Lines the child logs before it crashes: more than the report keeps.
constexpr int kLogLines = 250;

[[gnu::noinline, gnu::no_sanitize("address", "undefined")]] void DereferenceNull() {
  volatile int* volatile nowhere = nullptr;
  *nowhere = 7;
}

[[gnu::noinline]] void ThrowUncaught() {
  throw std::runtime_error("the brakes failed");
}

[[gnu::noinline]] void AbortNow() {
  std::abort();
}

// An exception whose message cannot be read: the reporter itself faults while it describes it.
struct UnreadableError : std::exception {
  [[gnu::no_sanitize("address", "undefined")]] const char* what() const noexcept override {
    const char* volatile nowhere = nullptr;
    return nowhere + *nowhere;
  }
};

[[gnu::noinline]] void ThrowUnreadable() {
  throw UnreadableError();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: crash_child null|throw|abort|bad-what FOLDER\n");
    return 2;
  }
  const std::string mode = argv[1];
  engine::Log::SetEcho(false);
  crash::AppOptions options;
  options.productName = "crash_child";
  options.version = "1.2.3";
  options.build = "test build";
  options.reportsFolder = argv[2];
  crash::App::SetOptions(options);
  const crash::DependencyTask check = crash::App::CheckAndFixDependenciesAsync();
  if (!check.Wait(std::chrono::seconds(10)) ||
      check.Result() != crash::DependencyStatus::Available) {
    std::fprintf(stderr, "crash_child: the reporter cannot run: %s\n",
                 std::string(crash::ToString(check.Result())).c_str());
    return 3;
  }
  crash::Reporter::SetReportUncaughtExceptionsAsFatal(true);
  crash::Reporter::SetScene("ChildScene");
  for (int i = 0; i < kLogLines; ++i) engine::Log::Info("child line " + std::to_string(i));

  if (mode == "null") DereferenceNull();
  if (mode == "throw") ThrowUncaught();
  if (mode == "abort") AbortNow();
  if (mode == "bad-what") ThrowUnreadable();
  std::fprintf(stderr, "crash_child: unknown mode %s\n", mode.c_str());
  return 2;
}
