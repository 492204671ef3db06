#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"

namespace engine {

void RegisterAnimComponents() {
  RegisterComponent<Animator>();
}

}  // namespace engine
