#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// What the player or a test asked for on the command line.
struct Options {
  bool headless = false;
  bool help = false;
  int frames = -1;  // -1: until the game ends
  std::string scene;
  std::string dataDir;
};

// Parses argv; on a bad argument returns nothing and fills `error` with a message that names it.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace app
