#pragma once

#include <string_view>

#include "engine/core/Log.h"

namespace crash {

// The local crash reporter. Switched on, an uncaught exception or a fatal signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) writes one report into the reports folder of the default
// app instance: time, version and build, the signal or the exception, the crashing thread's
// stack, the open scene and the last log lines. The process then ends with the original signal.
class Reporter {
 public:
  // Seconds the crash handler gives itself, and the helper that names the stack, before the
  // process ends regardless.
  static constexpr int kHandlerSeconds = 10;
  static constexpr int kNamingSeconds = 5;
  static constexpr int kLogLines = 200;

  // The switch: true installs the handlers (initialising the default app instance if need
  // be), false puts back the ones found before. Any thread.
  static void SetReportUncaughtExceptionsAsFatal(bool on);
  static bool IsReportingUncaughtExceptionsAsFatal();

  // What the game has open, for the report. Main thread.
  static void SetScene(std::string_view name);
  // Keeps a log line among the last kLogLines for the report (the log's tap).
  static void KeepLogLine(engine::LogLevel level, std::string_view text);
};

}  // namespace crash
