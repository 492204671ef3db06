#pragma once

namespace engine {

// Makes the animation components known to scene data (Animator).
void RegisterAnimComponents();

}  // namespace engine
