// What the command line refuses, each with a message that names the problem and shows the bytes
// it was given, however odd.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/lib/CommandLine.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Each test works in its own temporary folder, named after the running test, so tests with
// different names don't touch each other's files.
class CommandLineRefusal : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("drivetown-cli-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller hands the path to the parser. Binary mode keeps line endings and odd bytes as
    // given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // The error for these arguments; fails the test if they were taken.
  std::string Refusal(const std::vector<std::string>& args) {
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_FALSE(ParseCommandLine(args, error).has_value()) << "accepted";
    return error;
  }

  fs::path dir_;
};

TEST_F(CommandLineRefusal, AScriptMustBeAReadableFileOfText) {
  struct Case {
    std::string script;
    std::string says;
  };
  // The File calls run while this table is built, so the files exist before the loop starts. The
  // PNG bytes need their explicit length of 16: without it the string would end at the first zero
  // byte, after 8. A lone \xe9 before a newline is not valid UTF-8, while the escape byte is valid
  // UTF-8 and must be refused as a control character.
  const Case cases[] = {
      {dir_.string(), "is a folder, not a scenario file"},
      {(dir_ / "missing.txt").string(), "cannot find the file"},
      {"/dev/null", "is not a regular file"},
      {File("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)).string(),
       "is not a text file"},
      {File("latin1.txt", "load MainMenu\ncaf\xe9\n").string(), "is not a text file"},
      {File("escape.txt", "load \x1b[2J\n").string(), "is not a text file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string error = Refusal({"--script", c.script});
    EXPECT_NE(error.find("--script: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  std::string error;
  // The other side of the rule: tabs, CRLF line ends, a leading byte order mark and multi-byte
  // UTF-8 still count as text.
  for (const std::string& text :
       {std::string("load MainMenu\r\n\tframes 3\n"), std::string("\xef\xbb\xbfload Garage ☂\n")}) {
    const fs::path good = File("good.txt", text);
    EXPECT_TRUE(ParseCommandLine({"--script", good.string()}, error).has_value()) << error;
  }
}

TEST_F(CommandLineRefusal, AScreenshotOfAHeadlessRunIsRefusedAsDrawingNothing) {
  const std::string error = Refusal({"--headless", "--screenshot", "last.png"});
  EXPECT_NE(error.find("--screenshot with --headless would write nothing"), std::string::npos)
      << error;
  // The same screenshot argument passes without --headless, so it is the pair that is refused.
  std::string none;
  EXPECT_TRUE(ParseCommandLine({"--screenshot", "last.png"}, none).has_value()) << none;
}

TEST_F(CommandLineRefusal, UnprintableBytesInArgumentsAreShownEscaped) {
  // The doubled backslash is one backslash in the message, so the single byte 0x1b must appear as
  // the four characters \x1b.
  EXPECT_EQ(Refusal({"--bad\x1b[2J\n"}), "unknown argument \"--bad\\x1b[2J\\x0a\" (try --help)");
  const std::string error = Refusal({"--frames", "1\x07\xff"});
  EXPECT_NE(error.find("not \"1\\x07\\xff\""), std::string::npos) << error;
  EXPECT_NE(Refusal({"--script", (dir_ / "na\nme").string()}).find("na\\x0ame"), std::string::npos);
}

}  // namespace
}  // namespace app
