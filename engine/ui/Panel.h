#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Lets a button open or close a part of the interface: the panel is the object it sits on.
class Panel : public Behaviour {
 public:
  void Show();
  void Hide();

  static void Reflect(TypeBuilder<Panel>& builder);
};

}  // namespace engine
