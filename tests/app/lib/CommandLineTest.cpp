/*
 * Checks how ParseCommandLine turns level and mission arguments into the indexes the game uses,
 * and that the usage text mentions certain keys, files and options. The parsing tests walk tables
 * of arguments: an accepted row is compared with the parsed options, a refused one must leave a
 * helpful message in the error string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/CommandLine.h"

namespace app {
namespace {

struct LevelCase {
  std::vector<std::string> args;
  bool accepted;
  int level;          // the index the game uses, from 0
  int autoplayLevel;  // likewise
};

// Levels go in as the menu numbers them, from 1; the game keeps its index from 0.
TEST(CommandLine, LevelsAreTheNumbersTheGameShows) {
  // Shown numbers drop by one, so "6" becomes 5. An index of -1 means no single level was chosen:
  // autoplayLevel is -1 both for "all" and when --autoplay is absent. The numbers in refused rows
  // are not compared.
  const std::vector<LevelCase> cases = {
      {{"--level", "1"}, true, 0, -1},       {{"--level", "6"}, true, 5, -1},
      {{"--level", "0"}, false, -1, -1},     {{"--level", "-2"}, false, -1, -1},
      {{"--level", "two"}, false, -1, -1},   {{"--autoplay", "3"}, true, -1, 2},
      {{"--autoplay", "all"}, true, -1, -1}, {{"--autoplay", "0"}, false, -1, -1},
      {{"--autoplay", ""}, false, -1, -1},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::string error;
    const auto options = ParseCommandLine(c.args, error);
    ASSERT_EQ(options.has_value(), c.accepted) << error;
    if (!options) {
      EXPECT_NE(error.find(c.args[0]), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(options->level, c.level);
    EXPECT_EQ(options->autoplayLevel, c.autoplayLevel);
  }
}

// A mission is its list and its number in that list as the menu shows it.
TEST(CommandLine, MissionsAreTheirListAndTheNumberTheMenuShows) {
  struct MissionCase {
    std::string value;
    bool accepted;
    std::string list;
    int index;
  };
  // A bare number is accepted with an empty list name, so "3" gives index 2. List names are
  // case-sensitive, which is why "Parking:1" is refused.
  const std::vector<MissionCase> cases = {
      {"parking:1", true, "parking", 0},
      {"onetouch:6", true, "onetouch", 5},
      {"3", true, "", 2},
      {"parking:0", false, "", -1},
      {"parking:", false, "", -1},
      {"onetouch:two", false, "", -1},
      {"garage:1", false, "", -1},
      {"Parking:1", false, "", -1},
  };
  for (const MissionCase& c : cases) {
    SCOPED_TRACE(c.value);
    std::string error;
    const auto options = ParseCommandLine({"--autoplay", c.value}, error);
    ASSERT_EQ(options.has_value(), c.accepted) << error;
    if (!options) {
      // Whatever was wrong with the value, the message must show the expected form.
      EXPECT_NE(error.find("parking:N"), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(options->autoplayList, c.list);
    EXPECT_EQ(options->autoplayLevel, c.index);
  }
}

TEST(CommandLine, HelpNamesTheKeysAndWhereProgressIsSaved) {
  const std::string help = UsageText();
  // These are matched as exact substrings, so rewording the help, even its spacing or case, can
  // fail this test.
  for (const char* part : {"prefs.sqlite", "--data-dir", "Esc / P", "Fasten the seat belt",
                           "pad: Start", "1-6", "SIGTERM"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace app
