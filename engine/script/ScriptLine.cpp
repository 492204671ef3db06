/*
 * Splits one scenario line into words in a single pass from left to right. A word is either quoted
 * or runs to the next space, so a # or a quote inside a bare word is plain text. A blank or
 * comment line is a success with no words, while a bad quote gives nullopt and a message.
 */
#include "engine/script/ScriptLine.h"

namespace engine {

namespace {

// Counting \r as a space lets files with \r\n line ends work, since Scenario::Parse cuts at \n and
// leaves the \r.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::optional<ScriptLine> ScriptLine::Split(std::string_view text, int number, std::string& error) {
  std::vector<ScriptWord> words;
  size_t i = 0;
  while (i < text.size()) {
    if (IsSpace(text[i])) {
      ++i;
      continue;
    }
    if (text[i] == '#') break;
    ScriptWord word;
    if (text[i] == '"') {
      word.quoted = true;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        const char c = text[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Before any other character a backslash stays as it is: "a\"b" gives a"b, but "a\n" keeps
        // the backslash and the n.
        if (c == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\')) {
          word.text += text[i++];
        } else {
          word.text += c;
        }
      }
      if (!closed) {
        error = "the quote that opens \"" + word.text + "\" is never closed";
        return std::nullopt;
      }
      // "a"b would read as two words by accident; it is a typing slip.
      if (i < text.size() && !IsSpace(text[i])) {
        error = "a space must follow the closing quote of \"" + word.text + "\"";
        return std::nullopt;
      }
    } else {
      while (i < text.size() && !IsSpace(text[i])) word.text += text[i++];
    }
    words.push_back(std::move(word));
  }
  return ScriptLine(number, std::move(words));
}

}  // namespace engine
