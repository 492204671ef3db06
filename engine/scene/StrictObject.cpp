/*
 * Reads one JSON object key by key and turns each misfit into a failure at that key's JSON path.
 * The non-const readers note the key they are asked for in read_, even when the object lacks it,
 * and Finish compares that set with the keys present, so it belongs after the last read. Only
 * works from fixed lists instead and neither fills nor consults the set.
 */
#include "engine/scene/StrictObject.h"

#include <cmath>

namespace engine {

namespace {

// Shortens std::to_string's six decimals for messages: 0.500000 becomes 0.5. The point goes in a
// second step, so 10.000000 becomes 10 and keeps its own zero.
std::string Format(double number) {
  std::string text = std::to_string(number);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

StrictObject::StrictObject(const nlohmann::json& data, LoadContext& context, std::string at)
    : data_(data), context_(context), at_(std::move(at)) {
  if (!data.is_object()) context.Fail(at_, "expected an object, got " + DescribeJson(data));
}

void StrictObject::Only(std::initializer_list<std::string_view> known,
                        std::initializer_list<std::string_view> more) const {
  for (const auto& [key, value] : data_.items()) {
    bool isKnown = false;
    std::string list;
    for (const auto& names : {known, more}) {
      for (std::string_view name : names) {
        isKnown = isKnown || key == name;
        list += (list.empty() ? "" : ", ") + std::string(name);
      }
    }
    if (!isKnown) {
      context_.Fail(JsonPath(at_, key), "unknown key \"" + key + "\" (known: " + list + ")");
    }
  }
}

void StrictObject::Allow(std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) read_.insert(std::string(key));
}

void StrictObject::Finish() const {
  for (const auto& [key, item] : data_.items()) {
    if (read_.count(key) == 0) FailAt(key, "unknown key \"" + key + "\"");
  }
}

bool StrictObject::Has(std::string_view key) {
  read_.insert(std::string(key));
  return data_.contains(key);
}

// A missing key makes at() throw the JSON library's own exception, without the content path, so
// callers ask Has first.
const nlohmann::json& StrictObject::Value(std::string_view key) {
  read_.insert(std::string(key));
  return data_.at(std::string(key));
}

double StrictObject::Number(std::string_view key, double fallback, double low, double high) {
  // The fallback is returned as it is, without the range check below; both bounds are themselves
  // allowed.
  if (!Has(key)) return fallback;
  const nlohmann::json& item = Value(key);
  if (!item.is_number()) FailAt(key, "expected a number, got " + DescribeJson(item));
  const double number = item.get<double>();
  if (number < low || number > high) {
    FailAt(key, "expected a number from " + Format(low) + " to " + Format(high) + ", got " +
                    Format(number));
  }
  return number;
}

int StrictObject::Integer(std::string_view key, int fallback, int low, int high) {
  const double number = Number(key, fallback, low, high);
  // 2.0 passes as 2 while 2.5 fails. The int bounds have already kept the number within what the
  // cast can hold.
  if (number != std::floor(number)) FailAt(key, "expected a whole number");
  return static_cast<int>(number);
}

const nlohmann::json& StrictObject::Array(std::string_view key) {
  if (!Has(key)) Fail("needs \"" + std::string(key) + "\"");
  const nlohmann::json& item = Value(key);
  if (!item.is_array() || item.empty()) FailAt(key, "expected a list, got " + DescribeJson(item));
  return item;
}

}  // namespace engine
