#pragma once

namespace engine {

// Makes MeshRenderer, Camera and Light known to scene data by name.
void RegisterRenderComponents();

}  // namespace engine
