/*
 * Registration takes one RegisterComponent call for each animation component type.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace engine {

void RegisterAnimComponents() {
  RegisterComponent<Animator>();
}

}  // namespace engine
