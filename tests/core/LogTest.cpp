// A log line shows what it holds and stays one line, whatever bytes a file name or value brings.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(Printable, EscapesEveryByteATerminalWouldNotShowAsACharacter) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text, \"quoted\" ~ 100%", "plain text, \"quoted\" ~ 100%"},
      {"two\nlines\r", "two\\x0alines\\x0d"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {"tab\tdel\x7f", "tab\\x09del\\x7f"},
      {"Schlüssel café ☂ 🚗", "Schlüssel café ☂ 🚗"},
      {"cut \xc3", "cut \\xc3"},                     // a character cut short
      {"lone \x80 byte", "lone \\x80 byte"},         // a continuation byte alone
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},  // "/" written the long way
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"beyond \xf4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(Printable(c.text), c.shown);
  }
}

TEST(Printable, TheLogKeepsItsLinesPrintable) {
  Log::SetEcho(false);
  Log::ClearCapture();
  Log::Error("cannot open \"bad\nname\x1b\"");
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured()[0].text, "cannot open \"bad\\x0aname\\x1b\"");
}

}  // namespace
}  // namespace engine
