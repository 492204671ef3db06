#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/script/ScriptLine.h"

namespace engine {

// Values a scenario writes for fields and statics, in the scene files' own terms: 3, -0.5,
// true, null, 10,0,5 for [10, 0, 5], [JSON] as it is, "quoted text" for a string (and for a
// reference: "#Canvas/Panel", "asset:Name"), and a bare word (an enum name) as a string.
class ScriptValue {
 public:
  // Nothing, with `error` set, for a malformed [JSON] or {JSON} word.
  static std::optional<nlohmann::json> Parse(const ScriptWord& word, std::string& error);
  // What is wrong with the word as a value, or "" (the check a line gets before play).
  static std::string Problem(const ScriptWord& word);
  // The value of a word that passed the check.
  static nlohmann::json Of(const ScriptWord& word);

  // Numbers within the tolerance; without one, a float field must equal the value in float
  // precision (what the game stored) and any other number exactly. Lists match item by item.
  static bool Matches(const nlohmann::json& found, const nlohmann::json& expected,
                      std::optional<double> tolerance);

  // The value for a message, numbers as short as they stay exact for a float: 0.1, not
  // 0.100000001490116.
  static std::string Show(const nlohmann::json& value);
};

}  // namespace engine
