#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/scene/List.h"
#include "game/colorpicker/Callback.h"
#include "game/colorpicker/InputChannel.h"

namespace game {

// The red, green and blue fields together: any finished edit reports the colour all three
// fields show, opaque.
class InputColorChannels : public engine::Behaviour {
 public:
  Callback<InputColorChannels&, engine::Color> ValueChanged;

  // values[i] (0..1) into field i; nothing is reported.
  void SetValues(const std::vector<float>& values);

  void Start() override;

  static void Reflect(engine::TypeBuilder<InputColorChannels>& b);

 private:
  void ChannelChanged();

  // Red, green, blue.
  engine::List<engine::Ref<InputChannel>> _inputs =
      engine::List<engine::Ref<InputChannel>>("_inputs");
};

}  // namespace game
