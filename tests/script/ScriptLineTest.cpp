/*
 * Checks how ScriptLine::Split cuts a line of script into words: spaces, quotes, escapes, comments
 * and the quoted mark. Words does the split for the first test, while the second calls Split
 * itself to reach the quoted flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/ScriptLine.h"

namespace engine {
namespace {

// A failed split is reported together with its error and gives an empty list, so the caller's
// comparison still runs instead of reading a missing line.
std::vector<std::string> Words(const std::string& text) {
  std::string error;
  auto line = ScriptLine::Split(text, 1, error);
  EXPECT_TRUE(line) << error;
  std::vector<std::string> words;
  if (line) {
    for (const ScriptWord& word : line->words()) words.push_back(word.text);
  }
  return words;
}

TEST(ScriptLine, QuotesKeepSpacesAndAHashThatBeginsAWordStartsAComment) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Words("  wait   1.5\t# seconds"), (V{"wait", "1.5"}));
  EXPECT_EQ(Words("# only a comment"), V{});
  EXPECT_EQ(Words("type Canvas/Hex \"FF 88 # 00\" # the colour"),
            (V{"type", "Canvas/Hex", "FF 88 # 00"}));
  EXPECT_EQ(Words(R"(expect text A "say \"hi\" \\ bye")"),
            (V{"expect", "text", "A", R"(say "hi" \ bye)"}));
  // Inside a word a # is part of it; a backslash outside quotes is plain.
  EXPECT_EQ(Words(R"(call Car#2 C:\x "")"), (V{"call", "Car#2", R"(C:\x)", ""}));
}

TEST(ScriptLine, OnlyQuotedWordsAreMarkedQuoted) {
  std::string error;
  auto line = ScriptLine::Split("set \"static\" x", 1, error);
  ASSERT_TRUE(line);
  EXPECT_FALSE(line->words()[0].quoted);
  EXPECT_TRUE(line->words()[1].quoted);
}

}  // namespace
}  // namespace engine
