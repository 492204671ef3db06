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

// The text with every byte a terminal would not show as a character (control bytes, and bytes
// that are not part of a well-formed UTF-8 character) written as \xHH: a message about a file
// name or a value from outside stays one line and shows what it holds.
std::string Printable(std::string_view text);

// The debug log. Every line goes to standard error and into a capture that tests read back,
// made printable first. Lines may come from any thread: writing is serialised.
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
  // Echoes only lines of this level and above (a busy run that must still show its errors).
  static void SetEchoFrom(LogLevel lowest);

 private:
  static void Write(LogLevel level, std::string_view text);
};

}  // namespace engine
