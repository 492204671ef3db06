#include "app/lib/CommandLine.h"

#include <charconv>

namespace app {

namespace {

bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      const std::string* text = value("a number of frames");
      if (text == nullptr) return std::nullopt;
      if (!ParseInt(*text, options.frames) || options.frames < 0) {
        error = "--frames needs a whole number of frames, not \"" + *text + "\"";
        return std::nullopt;
      }
    } else if (arg == "--scene") {
      const std::string* text = value("a scene name");
      if (text == nullptr) return std::nullopt;
      options.scene = *text;
    } else if (arg == "--data-dir") {
      const std::string* text = value("a folder");
      if (text == nullptr) return std::nullopt;
      options.dataDir = *text;
    } else {
      error = "unknown argument \"" + arg + "\" (try --help)";
      return std::nullopt;
    }
  }
  return options;
}

std::string UsageText() {
  return "usage: drivetown [options]\n"
         "  --headless        run without a window or sound, on a virtual clock\n"
         "  --scene NAME      start in this scene\n"
         "  --frames N        stop after N frames\n"
         "  --data-dir DIR    keep saved progress in DIR\n"
         "  --help            show this text\n";
}

}  // namespace app
