#include "game/colorpicker/InputColorChannels.h"

#include <optional>

#include "engine/scene/Fields.h"

namespace game {

void InputColorChannels::Reflect(engine::TypeBuilder<InputColorChannels>& b) {
  engine::Field(b, "_inputs", &InputColorChannels::_inputs);
}

void InputColorChannels::SetValues(const std::vector<float>& values) {
  for (size_t i = 0; i < values.size(); ++i) _inputs[i]->SetValue(values[i]);
}

void InputColorChannels::Start() {
  engine::Ref<InputColorChannels> self(this);
  for (size_t i = 0; i < _inputs.size(); ++i) {
    _inputs[i]->ValueChanged.Set([self](InputChannel&, float, int) {
      if (InputColorChannels* channels = self.TryGet()) channels->ChannelChanged();
    });
  }
}

void InputColorChannels::ChannelChanged() {
  if (!ValueChanged) return;
  // All three are read again: while any of them holds text that is no number, no colour can be
  // told.
  int bytes[3] = {0, 0, 0};
  for (size_t i = 0; i < 3; ++i) {
    const std::optional<int> typed = _inputs[i]->TypedValue();
    if (!typed) return;
    bytes[i] = *typed;
  }
  ValueChanged.Raise(*this,
                     engine::Color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, 1.0f});
}

}  // namespace game
