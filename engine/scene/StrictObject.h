#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/scene/Fields.h"
#include "engine/scene/LoadContext.h"

namespace engine {

// One JSON object of content that is read strictly: an asset recipe, a sound recipe, an
// animation clip, a level section. Values are read with the same rules as component fields,
// every problem names the file and the JSON path, and a key nobody knows is an error rather
// than a silent default (a misspelt "atack" fails). Either list the known keys up front
// (Only), or read what the object holds and call Finish, which refuses every key left unread.
class StrictObject {
 public:
  // Fails unless `data` is an object.
  StrictObject(const nlohmann::json& data, LoadContext& context, std::string at);

  // Fails on the first key that is in neither list, naming the keys it knows.
  void Only(std::initializer_list<std::string_view> known,
            std::initializer_list<std::string_view> more = {}) const;
  // Keys an enclosing reader handles itself, so Finish leaves them alone.
  void Allow(std::initializer_list<std::string_view> keys);
  // Fails on the first key that was neither read nor allowed.
  void Finish() const;

  // Whether the object holds `key`; asking counts as reading it.
  bool Has(std::string_view key);
  bool Has(std::string_view key) const { return data_.contains(key); }
  // The value under `key`, which must be there.
  const nlohmann::json& Value(std::string_view key);
  const nlohmann::json& Value(std::string_view key) const { return data_.at(std::string(key)); }
  std::string At(std::string_view key) const { return JsonPath(at_, key); }
  const std::string& at() const { return at_; }
  LoadContext& context() const { return context_; }
  [[noreturn]] void Fail(const std::string& problem) const { context_.Fail(at_, problem); }
  [[noreturn]] void FailAt(std::string_view key, const std::string& problem) const {
    context_.Fail(At(key), problem);
  }

  // The value under `key`, or `fallback` when the object leaves it out.
  template <class V>
  V Get(std::string_view key, V fallback, Codec<V> codec = Codec<V>{}) {
    if (!Has(key)) return fallback;
    V value = fallback;
    codec.Read(Value(key), value, context_, At(key));
    return value;
  }
  template <class V>
  V Get(std::string_view key, V fallback, Codec<V> codec = Codec<V>{}) const {
    return const_cast<StrictObject&>(*this).Get<V>(key, std::move(fallback), std::move(codec));
  }
  template <class V>
  V Require(std::string_view key, Codec<V> codec = Codec<V>{}) const {
    if (!Has(key)) Fail("needs \"" + std::string(key) + "\"");
    return Get<V>(key, V{}, std::move(codec));
  }

  // Numbers within a range, and the other plain kinds, with a fallback for a missing key.
  double Number(std::string_view key, double fallback, double low, double high);
  float Float(std::string_view key, float fallback, double low, double high) {
    return static_cast<float>(Number(key, fallback, low, high));
  }
  int Integer(std::string_view key, int fallback, int low, int high);
  bool Flag(std::string_view key, bool fallback) { return Get<bool>(key, fallback); }
  std::string Text(std::string_view key, std::string fallback) {
    return Get<std::string>(key, std::move(fallback));
  }
  // A list that must be there and hold something.
  const nlohmann::json& Array(std::string_view key);

 private:
  const nlohmann::json& data_;
  LoadContext& context_;
  std::string at_;
  std::set<std::string, std::less<>> read_;
};

}  // namespace engine
