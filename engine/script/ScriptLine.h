#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One word of a scenario line. Quoted words keep their spaces and never count as keywords, so
// an object called "static" or a text "# 1" can still be named.
struct ScriptWord {
  std::string text;
  bool quoted = false;
};

// A scenario line split into words: spaces separate words, "double quotes" keep spaces in one
// word (\" and \\ inside them), and a # that begins a word starts a comment.
class ScriptLine {
 public:
  // The words of `text`; nothing, with `error` set, for an unterminated quote.
  static std::optional<ScriptLine> Split(std::string_view text, int number, std::string& error);

  int number() const { return number_; }
  const std::vector<ScriptWord>& words() const { return words_; }
  bool IsBlank() const { return words_.empty(); }

 private:
  ScriptLine(int number, std::vector<ScriptWord> words)
      : number_(number), words_(std::move(words)) {}

  int number_;
  std::vector<ScriptWord> words_;
};

}  // namespace engine
