/*
 * Parses a command's usage text once into keywords and placeholders, then uses them to test
 * scenario lines. Starts compares the leading keywords; Match presumes that has succeeded, checks
 * the remaining words against the placeholders in order and hands them over as CommandArgs. A
 * badly written usage throws std::logic_error at construction, while a line that does not fit
 * yields an error text ending with the usage.
 */
#include "engine/script/CommandPattern.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

// Lowercase letters only: a digit, underscore or bracket makes the word a placeholder. The cast
// matters because std::islower is undefined for negative char values.
bool IsKeyword(const std::string& word) {
  for (char c : word) {
    if (!std::islower(static_cast<unsigned char>(c))) return false;
  }
  return !word.empty();
}

}  // namespace

CommandPattern::CommandPattern(std::string usage) : usage_(std::move(usage)) {
  std::istringstream words(usage_);
  std::string word;
  while (words >> word) {
    // Keywords end at the first placeholder; a lowercase word after it is read as a placeholder
    // too.
    if (placeholders_.empty() && IsKeyword(word)) {
      keywords_.push_back(word);
      continue;
    }
    Placeholder placeholder = Read(word);
    // Looking at the previous placeholder is enough, since each was checked against its own
    // predecessor: after one optional placeholder all later ones are optional, and nothing can
    // follow a repeated one.
    const bool afterOptional = !placeholders_.empty() && placeholders_.back().optional;
    const bool afterRepeated = !placeholders_.empty() && placeholders_.back().repeated;
    if ((afterOptional && !placeholder.optional) || afterRepeated) {
      throw std::logic_error("scenario command \"" + usage_ +
                             "\": only trailing placeholders may be optional or repeated");
    }
    placeholders_.push_back(std::move(placeholder));
  }
  if (keywords_.empty()) {
    throw std::logic_error("scenario command \"" + usage_ + "\" starts with no keyword");
  }
}

CommandPattern::Placeholder CommandPattern::Read(std::string word) {
  Placeholder placeholder;
  // Brackets come off before the dots, so [CALL...] is both optional and repeated. In the reverse
  // order the closing bracket would hide the dots.
  if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
    placeholder.optional = true;
    word = word.substr(1, word.size() - 2);
  }
  if (word.size() > 3 && word.ends_with("...")) {
    placeholder.repeated = true;
    word.resize(word.size() - 3);
  }
  placeholder.name = word;
  // Vectors are known by their comma count, not their letters: DX,DY has one and becomes Vec2,
  // X,Y,Z has two and becomes Vec3. A name that fits no case keeps the default kind, Word.
  const size_t commas = static_cast<size_t>(std::count(word.begin(), word.end(), ','));
  if (word == "SECONDS") {
    placeholder.kind = Kind::Seconds;
  } else if (word == "LENGTH") {
    placeholder.kind = Kind::Length;
  } else if (word == "NUMBER") {
    placeholder.kind = Kind::Number;
  } else if (word == "COUNT") {
    placeholder.kind = Kind::Count;
  } else if (word == "STEPS") {
    placeholder.kind = Kind::Steps;
  } else if (word == "INT") {
    placeholder.kind = Kind::Int;
  } else if (word == "~TOLERANCE") {
    placeholder.kind = Kind::Tolerance;
  } else if (word.starts_with("TYPE.")) {
    placeholder.kind = Kind::Member;
  } else if (commas == 1) {
    placeholder.kind = Kind::Vec2;
  } else if (commas == 2) {
    placeholder.kind = Kind::Vec3;
  }
  return placeholder;
}

const char* CommandPattern::Describe(Kind kind) {
  switch (kind) {
    case Kind::Word:
      return "a word";
    case Kind::Member:
      return "a component type and a name joined by a dot, as GameManager.Pause";
    case Kind::Seconds:
      return "a number of seconds, 0 or more";
    case Kind::Length:
      return "a number of seconds above 0";
    case Kind::Number:
      return "a number";
    case Kind::Count:
      return "a whole number, 0 or more";
    case Kind::Steps:
      return "a whole number, 1 or more";
    case Kind::Int:
      return "a whole number";
    case Kind::Vec2:
      return "two numbers joined by a comma, as 100,0";
    case Kind::Vec3:
      return "three numbers joined by commas, as 10,0,5";
    case Kind::Tolerance:
      return "~ and a number, as ~0.01";
  }
  return "a word";
}

// Only the verdict is kept; the parsed numbers are dropped and CommandArgs converts the text again
// when a command asks. Adding a kind means extending Read, Describe and this switch together.
bool CommandPattern::Accepts(const Placeholder& placeholder, const ScriptWord& word) {
  const std::string& text = word.text;
  double number = 0.0;
  int whole = 0;
  float numbers[3] = {};
  switch (placeholder.kind) {
    case Kind::Word:
      return true;
    case Kind::Member: {
      const size_t dot = text.find('.');
      // Needs text on both sides of the first dot: GameManager.Pause fits, .Pause and GameManager.
      // do not.
      return dot != std::string::npos && dot > 0 && dot + 1 < text.size();
    }
    case Kind::Seconds:
      return CommandArgs::ParseNumber(text, number) && number >= 0.0;
    case Kind::Length:
      return CommandArgs::ParseNumber(text, number) && number > 0.0;
    case Kind::Number:
      return CommandArgs::ParseNumber(text, number);
    case Kind::Count:
      return CommandArgs::ParseInt(text, whole) && whole >= 0;
    case Kind::Steps:
      return CommandArgs::ParseInt(text, whole) && whole >= 1;
    case Kind::Int:
      return CommandArgs::ParseInt(text, whole);
    case Kind::Vec2:
      return CommandArgs::ParseNumbers(text, 2, numbers);
    case Kind::Vec3:
      return CommandArgs::ParseNumbers(text, 3, numbers);
    case Kind::Tolerance:
      return text.size() > 1 && text.front() == '~' &&
             CommandArgs::ParseNumber(std::string_view(text).substr(1), number) && number >= 0.0;
  }
  return false;
}

std::string CommandPattern::Name() const {
  std::string name;
  for (const std::string& keyword : keywords_) name += (name.empty() ? "" : " ") + keyword;
  return name;
}

// A test of the beginning only; missing or surplus words after the keywords are left to Match. A
// quoted word never counts as a keyword, so it can be plain text that happens to spell one.
bool CommandPattern::Starts(const ScriptLine& line) const {
  const auto& words = line.words();
  if (words.size() < keywords_.size()) return false;
  for (size_t i = 0; i < keywords_.size(); ++i) {
    if (words[i].quoted || words[i].text != keywords_[i]) return false;
  }
  return true;
}

std::optional<CommandArgs> CommandPattern::Match(const ScriptLine& line, std::string& error) const {
  const auto& words = line.words();
  std::vector<ScriptWord> taken;
  // Keywords are skipped and not stored, so argument 0 is the first placeholder's word. For
  // "expect position PATH X,Y,Z" matching begins at word 2, and PATH becomes argument 0.
  size_t next = keywords_.size();
  for (const Placeholder& placeholder : placeholders_) {
    if (next >= words.size()) {
      // Nothing required can follow an optional placeholder, so the loop may end here. Left-out
      // words are therefore missing only at the end, and the indexes of the others do not shift.
      if (placeholder.optional) break;
      error = "\"" + Name() + "\" needs " + placeholder.name + Usage();
      return std::nullopt;
    }
    // A trailing optional tolerance is told apart from a value by its "~".
    if (placeholder.optional && placeholder.kind == Kind::Tolerance && !words[next].quoted &&
        words[next].text.front() != '~') {
      // The word stays untaken, so "expect timescale 1 0.5" is reported below as having one word
      // too many, not as a bad tolerance.
      break;
    }
    // A repeated placeholder runs to the end of the line, with each word checked on its own;
    // others take exactly one.
    const size_t last = placeholder.repeated ? words.size() : next + 1;
    for (; next < last; ++next) {
      if (!Accepts(placeholder, words[next])) {
        error = placeholder.name + " must be " + Describe(placeholder.kind) + ", not \"" +
                words[next].text + "\"" + Usage();
        return std::nullopt;
      }
      taken.push_back(words[next]);
    }
  }
  if (next < words.size()) {
    error = "\"" + words[next].text + "\" is one word too many for \"" + Name() + "\"" + Usage();
    return std::nullopt;
  }
  return CommandArgs(std::move(taken));
}

}  // namespace engine
