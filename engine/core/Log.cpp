/*
 * Info, Warning and Error all go through Write, which under one mutex trims the capture, stores
 * the line in printable form, hands it to the tap and then echoes it to standard error. The echo
 * settings filter only that last step, so Saw and the tap still get lines that were not echoed.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// The capture is bounded so a long headless run cannot grow it without end; tests only ever
// look at recent lines.
constexpr size_t kCaptureLimit = 20000;

struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
  Log::Tap tap = nullptr;
  std::mutex lock;
  LogLevel echoFrom = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

// How many bytes the UTF-8 character starting at `at` takes, or 0 if it is not one.
size_t CharacterLength(std::string_view text, size_t at) {
  // Plain char may be signed, and bytes from 0x80 up would then compare as negative.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  // These bounds apply to the second byte alone, where the special cases lie; later bytes use the
  // full 0x80 to 0xbf.
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  // 0xc0 and 0xc1 are left out because they could only start overlong forms.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // no overlong forms
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  // Has to come before the reads below, or a character cut off at the end of the text would be
  // read past its end.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) return 0;
  }
  return length;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c < 0x7f) {
      shown += static_cast<char>(c);
      ++at;
      continue;
    }
    const size_t length = c >= 0x80 ? CharacterLength(text, at) : 0;
    if (length > 0) {
      shown.append(text.substr(at, length));
      at += length;
      continue;
    }
    // One byte is escaped at a time and scanning resumes at the next, so a newline becomes \x0a
    // and a valid character after a bad byte survives. A backslash already in the text is not
    // escaped.
    static constexpr char kHex[] = "0123456789abcdef";
    shown += "\\x";
    shown += kHex[c >> 4];
    shown += kHex[c & 0xf];
    ++at;
  }
  return shown;
}

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

const std::vector<LogLine>& Log::Captured() {
  return State().lines;
}

void Log::ClearCapture() {
  std::lock_guard<std::mutex> hold(State().lock);
  State().lines.clear();
}

bool Log::Saw(std::string_view text, LogLevel level) {
  std::lock_guard<std::mutex> hold(State().lock);
  for (const LogLine& line : State().lines) {
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

void Log::SetEcho(bool echo) {
  State().echo = echo;
  // Also drops a threshold set by SetEchoFrom; the later of the two calls decides.
  State().echoFrom = LogLevel::Info;
}

void Log::SetEchoFrom(LogLevel lowest) {
  State().echo = true;
  State().echoFrom = lowest;
}

void Log::SetTap(Tap tap) {
  std::lock_guard<std::mutex> hold(State().lock);
  State().tap = tap;
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  // At 20000 lines the oldest 10000 go at once, so the cost of shifting the vector falls on one
  // write in 10000.
  if (state.lines.size() >= kCaptureLimit) {
    state.lines.erase(state.lines.begin(), state.lines.begin() + kCaptureLimit / 2);
  }
  state.lines.push_back(LogLine{level, Printable(text)});
  if (state.tap != nullptr) state.tap(level, state.lines.back().text);
  // Relies on LogLevel being declared from least to most severe.
  if (state.echo && level >= state.echoFrom) {
    std::fprintf(stderr, "%s%s\n", Prefix(level), state.lines.back().text.c_str());
  }
}

}  // namespace engine
