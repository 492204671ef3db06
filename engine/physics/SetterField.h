#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/scene/Fields.h"

namespace engine {

// A scene-file field written through the component's setter, so scene data gets the same
// checks as code: a value the setter refuses (a negative mass, a box with a negative edge)
// fails the load with the setter's message at the field's place in the file.
template <class T, class V>
class SetterField final : public SceneField {
 public:
  using Setter = void (T::*)(V);
  using Value = std::remove_cvref_t<V>;
  using Getter = Value (T::*)() const;

  SetterField(std::string name, Setter setter, Getter getter)
      : SceneField(std::move(name)), setter_(setter), getter_(getter) {}

  void Read(Component& component, const nlohmann::json& value, LoadContext& context,
            const std::string& at) const override {
    Value read{};
    Codec<Value>{}.Read(value, read, context, at);
    try {
      (static_cast<T&>(component).*setter_)(read);
    } catch (const std::invalid_argument& refused) {
      context.Fail(at, refused.what());
    }
  }
  std::string Kind() const override { return Codec<Value>{}.Kind(); }
  std::optional<nlohmann::json> Write(const Component& component) const override {
    return Codec<Value>{}.Write((static_cast<const T&>(component).*getter_)());
  }

  // `getter` reads the value back, as every scene field does.
  static void Add(TypeBuilder<T>& builder, std::string name, Setter setter, Getter getter) {
    builder.AddField(std::make_shared<SetterField>(std::move(name), setter, getter));
  }

 private:
  Setter setter_;
  Getter getter_;
};

}  // namespace engine
