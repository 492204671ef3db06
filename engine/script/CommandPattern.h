#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/script/CommandArgs.h"
#include "engine/script/ScriptLine.h"

namespace engine {

// The shape of one scenario command, read from its usage text, which is also what a designer
// sees when a line is wrong: lowercase words are the command's own keywords, uppercase words
// are placeholders, [brackets] mark trailing optional ones and "..." a last one that takes
// every remaining word. A placeholder's name says what it accepts:
//   SECONDS (a number, 0 or more)   LENGTH (a number above 0)   NUMBER
//   COUNT (a whole number, 0 or more)   STEPS (1 or more)   INT
//   X,Y or X,Y,Z (numbers joined by commas)   ~TOLERANCE (~ and a number)
//   TYPE.FIELD and TYPE.OP (a component type and a member, joined by a dot)
//   anything else (PATH, TEXT, VALUE, NAME, ...) takes any one word.
class CommandPattern {
 public:
  explicit CommandPattern(std::string usage);

  const std::string& usage() const { return usage_; }
  // The keywords, as they start a line ("expect pref int").
  std::string Name() const;
  size_t KeywordCount() const { return keywords_.size(); }
  // Whether the line starts with this command's keywords (unquoted).
  bool Starts(const ScriptLine& line) const;

  // The placeholders' words; nothing, with `error` set, when the line does not fit.
  std::optional<CommandArgs> Match(const ScriptLine& line, std::string& error) const;

 private:
  enum class Kind {
    Word,
    Member,
    Seconds,
    Length,
    Number,
    Count,
    Steps,
    Int,
    Vec2,
    Vec3,
    Tolerance
  };
  struct Placeholder {
    std::string name;
    Kind kind = Kind::Word;
    bool optional = false;
    bool repeated = false;
  };

  static Placeholder Read(std::string word);
  static bool Accepts(const Placeholder& placeholder, const ScriptWord& word);
  static const char* Describe(Kind kind);
  std::string Usage() const { return " (usage: " + usage_ + ")"; }

  std::string usage_;
  std::vector<std::string> keywords_;
  std::vector<Placeholder> placeholders_;
};

}  // namespace engine
