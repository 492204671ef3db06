#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The debug log. Every line goes to standard error and into a capture that tests read back.
// Lines may come from any thread: writing is serialised.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  static const std::vector<LogLine>& Captured();
  static void ClearCapture();
  // True if a captured line of the level contains the text.
  static bool Saw(std::string_view text, LogLevel level = LogLevel::Info);
  // Quiet mode keeps capturing but stops echoing to standard error (busy tests, benchmarks).
  static void SetEcho(bool echo);
  // One listener that sees every line as it is written (a crash reporter keeps the last ones);
  // nullptr removes it. It is called under the log's lock and must not log.
  using Tap = void (*)(LogLevel level, std::string_view text);
  static void SetTap(Tap tap);

 private:
  static void Write(LogLevel level, std::string_view text);
};

}  // namespace engine
