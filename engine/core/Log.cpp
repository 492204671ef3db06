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

}  // namespace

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
}

void Log::SetTap(Tap tap) {
  std::lock_guard<std::mutex> hold(State().lock);
  State().tap = tap;
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  if (state.tap != nullptr) state.tap(level, text);
  if (state.lines.size() >= kCaptureLimit) {
    state.lines.erase(state.lines.begin(), state.lines.begin() + kCaptureLimit / 2);
  }
  state.lines.push_back(LogLine{level, std::string(text)});
  if (state.echo) {
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
}

}  // namespace engine
