/*
 * Converts the words of a scenario line into numbers, vectors and name parts. The static Parse
 * functions answer false for a misfit, and CommandPattern calls them while matching. The accessors
 * parse the stored word again and throw std::invalid_argument if it does not convert, or
 * std::out_of_range through Text when the index is past the last word.
 */
#include "engine/script/CommandArgs.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace engine {

bool CommandArgs::ParseNumber(std::string_view text, double& out) {
  // from_chars refuses a leading '+', which level designers do write.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, out);
  // Reaching the end refuses trailing text, as in 5x. from_chars also reads inf and nan, which the
  // last test turns away.
  return error == std::errc() && ptr == end && std::isfinite(out);
}

bool CommandArgs::ParseInt(std::string_view text, int& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && ptr == end;
}

// Takes one number per round and cuts it off with its comma: 10,0,5 leaves 0,5 and then 5. On
// failure, out may already hold the earlier numbers.
bool CommandArgs::ParseNumbers(std::string_view text, size_t count, float* out) {
  for (size_t i = 0; i < count; ++i) {
    const size_t comma = text.find(',');
    const bool last = i + 1 == count;
    // A comma must follow each number except the last. With a count of 2, "1" fails in the first
    // round and "1,2,3" in the second.
    if (last != (comma == std::string_view::npos)) return false;
    double number = 0.0;
    if (!ParseNumber(text.substr(0, comma), number)) return false;
    out[i] = static_cast<float>(number);
    if (!last) text.remove_prefix(comma + 1);
  }
  return true;
}

double CommandArgs::Number(size_t index) const {
  double number = 0.0;
  if (!ParseNumber(Text(index), number))
    throw std::invalid_argument("not a number: " + Text(index));
  return number;
}

int CommandArgs::Int(size_t index) const {
  int number = 0;
  if (!ParseInt(Text(index), number)) {
    throw std::invalid_argument("not a whole number: " + Text(index));
  }
  return number;
}

Vec2 CommandArgs::Vec2At(size_t index) const {
  float numbers[2] = {};
  if (!ParseNumbers(Text(index), 2, numbers))
    throw std::invalid_argument("not x,y: " + Text(index));
  return Vec2{numbers[0], numbers[1]};
}

Vec3 CommandArgs::Vec3At(size_t index) const {
  float numbers[3] = {};
  if (!ParseNumbers(Text(index), 3, numbers)) {
    throw std::invalid_argument("not x,y,z: " + Text(index));
  }
  return Vec3{numbers[0], numbers[1], numbers[2]};
}

std::optional<double> CommandArgs::Tolerance(size_t index) const {
  if (!Has(index)) return std::nullopt;
  double tolerance = 0.0;
  // Skips the leading ~, which ParseNumber would refuse.
  if (!ParseNumber(std::string_view(Text(index)).substr(1), tolerance)) {
    throw std::invalid_argument("not a tolerance: " + Text(index));
  }
  return tolerance;
}

std::string CommandArgs::TypePart(size_t index) const {
  const std::string& text = Text(index);
  // Without a dot, find gives npos and the whole text comes back, whereas MemberPart gives an
  // empty string.
  return text.substr(0, text.find('.'));
}

std::string CommandArgs::MemberPart(size_t index) const {
  const std::string& text = Text(index);
  const size_t dot = text.find('.');
  // Only the first dot splits, so A.B.C has the member part B.C.
  return dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

std::vector<std::string> CommandArgs::TextsFrom(size_t index) const {
  std::vector<std::string> texts;
  for (size_t i = index; i < words_.size(); ++i) texts.push_back(words_[i].text);
  return texts;
}

}  // namespace engine
