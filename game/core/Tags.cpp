/*
 * Copies the layer table into the engine, each name under its fixed index.
 */
#include "game/core/Tags.h"

#include "engine/core/Layers.h"

namespace game {

void RegisterLayers() {
  for (const layers::Layer& layer : layers::kAll) engine::Layers::Define(layer.index, layer.name);
}

}  // namespace game
