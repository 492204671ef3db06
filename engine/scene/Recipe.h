#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/Fields.h"
#include "engine/scene/LoadContext.h"

namespace engine {

// One entry of content/assets.json (a texture, mesh, material or sound recipe): a JSON object
// whose keys are checked against the ones its kind knows, read with the same value rules as
// component fields.
class Recipe {
 public:
  // Fails unless `data` is an object.
  Recipe(const nlohmann::json& data, LoadContext& context, std::string at);
  // Fails on the first key that is in neither list.
  void Only(std::initializer_list<const char*> known,
            std::initializer_list<const char*> more = {}) const;

  bool Has(const char* key) const { return data_.contains(key); }
  const nlohmann::json& Value(const char* key) const { return data_.at(key); }
  std::string At(const char* key) const { return JsonPath(at_, key); }
  const std::string& at() const { return at_; }
  LoadContext& context() const { return context_; }
  [[noreturn]] void Fail(const char* key, const std::string& problem) const {
    context_.Fail(At(key), problem);
  }

  // The value under `key`, or `fallback` when the recipe leaves it out.
  template <class V>
  V Get(const char* key, V fallback, Codec<V> codec = Codec<V>{}) const {
    if (!Has(key)) return fallback;
    V value = fallback;
    codec.Read(data_.at(key), value, context_, At(key));
    return value;
  }
  template <class V>
  V Require(const char* key, Codec<V> codec = Codec<V>{}) const {
    if (!Has(key)) context_.Fail(at_, std::string("needs \"") + key + "\"");
    return Get<V>(key, V{}, std::move(codec));
  }

 private:
  const nlohmann::json& data_;
  LoadContext& context_;
  std::string at_;
};

}  // namespace engine
