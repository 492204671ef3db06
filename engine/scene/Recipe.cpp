/*
 * Checks a recipe's shape and keys up front, so that a misspelt key is refused instead of ignored.
 */
#include "engine/scene/Recipe.h"

namespace engine {

// `data` is kept by reference and must outlive the recipe.
Recipe::Recipe(const nlohmann::json& data, LoadContext& context, std::string at)
    : data_(data), context_(context), at_(std::move(at)) {
  if (!data.is_object()) context.Fail(at_, "expected an object, got " + DescribeJson(data));
}

void Recipe::Only(std::initializer_list<const char*> known,
                  std::initializer_list<const char*> more) const {
  for (const auto& [key, value] : data_.items()) {
    bool isKnown = false;
    // Rebuilt for each key, in the order given, for use in the error message.
    std::string list;
    for (const auto& names : {known, more}) {
      for (const char* name : names) {
        isKnown = isKnown || key == name;
        list += (list.empty() ? "" : ", ") + std::string(name);
      }
    }
    if (!isKnown) {
      context_.Fail(JsonPath(at_, key), "unknown key \"" + key + "\" (known: " + list + ")");
    }
  }
}

}  // namespace engine
