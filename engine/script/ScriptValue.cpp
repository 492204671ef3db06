/*
 * Converts script words to JSON values, compares such values and prints them for messages. Parse
 * does the reading; Problem runs it for the error alone, and Of runs it again for the value,
 * throwing if it fails, so a word that passed Problem also passes Of. Matches and Show call
 * themselves for the items of lists and objects.
 */
#include "engine/script/ScriptValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/script/CommandArgs.h"

namespace engine {

using nlohmann::json;

std::optional<json> ScriptValue::Parse(const ScriptWord& word, std::string& error) {
  const std::string& text = word.text;
  if (word.quoted) return json(text);
  if (text == "true") return json(true);
  if (text == "false") return json(false);
  if (text == "null") return json(nullptr);
  int whole = 0;
  // Whole numbers are tried before fractions so that 3 becomes a JSON integer and not 3.0.
  if (CommandArgs::ParseInt(text, whole)) return json(whole);
  double number = 0.0;
  if (CommandArgs::ParseNumber(text, number)) return json(number);
  if (!text.empty() && (text.front() == '[' || text.front() == '{')) {
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
      error = "\"" + text + "\" is not a readable list or object";
      return std::nullopt;
    }
    return parsed;
  }
  if (text.find(',') != std::string::npos) {
    json numbers = json::array();
    size_t start = 0;
    // For 10,0,5 the pieces start at 0, 3 and 5. The last finds no comma, so it ends at the size,
    // 6, and start becomes 7, which ends the loop.
    while (start <= text.size()) {
      const size_t comma = std::min(text.find(',', start), text.size());
      if (!CommandArgs::ParseNumber(std::string_view(text).substr(start, comma - start), number)) {
        error = "\"" + text + "\" is not a list of numbers (write 10,0,5; quote text)";
        return std::nullopt;
      }
      numbers.push_back(number);
      start = comma + 1;
    }
    return numbers;
  }
  return json(text);
}

std::string ScriptValue::Problem(const ScriptWord& word) {
  std::string error;
  Parse(word, error);
  return error;
}

json ScriptValue::Of(const ScriptWord& word) {
  std::string error;
  std::optional<json> value = Parse(word, error);
  if (!value) throw std::invalid_argument(error);
  return *value;
}

bool ScriptValue::Matches(const json& found, const json& expected,
                          std::optional<double> tolerance) {
  if (found.is_number() && expected.is_number()) {
    const double a = found.get<double>();
    const double b = expected.get<double>();
    if (tolerance) return std::fabs(a - b) <= *tolerance;
    // A stored 0.1f widens to about 0.1000000015 and differs from the double 0.1; narrowing both
    // to float makes them equal. The type of `found` decides, so an integer there is compared as a
    // double.
    if (found.is_number_float()) return static_cast<float>(a) == static_cast<float>(b);
    return a == b;
  }
  if (found.is_array() && expected.is_array()) {
    if (found.size() != expected.size()) return false;
    for (size_t i = 0; i < found.size(); ++i) {
      if (!Matches(found[i], expected[i], tolerance)) return false;
    }
    return true;
  }
  if (found.is_object() && expected.is_object()) {
    if (found.size() != expected.size()) return false;
    // With equal sizes, finding each expected key in `found` proves that both sides have the same
    // keys.
    for (const auto& [key, item] : expected.items()) {
      if (!found.contains(key) || !Matches(found[key], item, tolerance)) return false;
    }
    return true;
  }
  return found == expected;
}

std::string ScriptValue::Show(const json& value) {
  if (value.is_number_float()) {
    const double number = value.get<double>();
    char text[40];
    // Takes the fewest digits, from 6 up, that read back as the same float: 0.1 stops at 6,
    // 16777216 needs 8. Nine are enough for any float.
    for (int digits = 6; digits <= 9; ++digits) {
      std::snprintf(text, sizeof text, "%.*g", digits, number);
      if (static_cast<float>(std::strtod(text, nullptr)) == static_cast<float>(number)) break;
    }
    return text;
  }
  if (value.is_array()) {
    std::string shown = "[";
    for (size_t i = 0; i < value.size(); ++i) shown += (i == 0 ? "" : ", ") + Show(value[i]);
    return shown + "]";
  }
  if (value.is_object()) {
    std::string shown = "{";
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      shown += (first ? "" : ", ") + json(key).dump() + ": " + Show(item);
      first = false;
    }
    return shown + "}";
  }
  return value.dump();
}

}  // namespace engine
