#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/script/ScriptLine.h"

namespace engine {

// The words a scenario line gave a command, one per placeholder of its usage, in order; an
// optional placeholder left out is absent, and a repeated last placeholder ("CALL...") takes
// every remaining word. The pattern has checked every word, so the accessors only convert.
class CommandArgs {
 public:
  CommandArgs() = default;
  explicit CommandArgs(std::vector<ScriptWord> words) : words_(std::move(words)) {}

  size_t size() const { return words_.size(); }
  bool Has(size_t index) const { return index < words_.size(); }
  const ScriptWord& Word(size_t index) const { return words_.at(index); }
  const std::string& Text(size_t index) const { return words_.at(index).text; }
  double Number(size_t index) const;
  int Int(size_t index) const;
  Vec2 Vec2At(size_t index) const;
  Vec3 Vec3At(size_t index) const;
  // A "~0.01" tolerance, when the line gives one at `index`.
  std::optional<double> Tolerance(size_t index) const;
  // The part of "Type.Name" before and after the first dot.
  std::string TypePart(size_t index) const;
  std::string MemberPart(size_t index) const;
  // Every word from `index` on.
  std::vector<std::string> TextsFrom(size_t index) const;

  // Conversions the pattern checks with; false for anything but the whole text.
  static bool ParseNumber(std::string_view text, double& out);
  static bool ParseInt(std::string_view text, int& out);
  // "x,y" or "x,y,z": exactly `count` numbers separated by commas.
  static bool ParseNumbers(std::string_view text, size_t count, float* out);

 private:
  std::vector<ScriptWord> words_;
};

}  // namespace engine
