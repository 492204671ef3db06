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

 private:
  static void Write(LogLevel level, std::string_view text);
};

}  // namespace engine
