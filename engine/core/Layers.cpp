#include "engine/core/Layers.h"

#include <array>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// The built-in layers keep their customary slots (0, 1, 2, 4, 5); the game's own layers follow.
// A new layer takes a spare slot; existing indices never move, since objects hold the index.
constexpr std::array<std::string_view, Layers::kCount> kLayerNames = {
    "Default",        // 0
    "TransparentFX",  // 1
    "IgnoreRaycast",  // 2
    "",               // 3
    "Water",          // 4
    "UI",             // 5
    "Traffic",        // 6  AI town cars
    "Obstacle",       // 7  mission props that cost health when hit
    "Car",            // 8  parked cars in the missions
    "Fire",           // 9  burning zones in the missions
    "Player",         // 10 the player's car
    "Road",           // 11
    "Ground",         // 12
    "Pedestrian",     // 13
    "Checkpoint",     // 14
    "Building",       // 15
};

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (int layer = 0; layer < kCount; ++layer) {
    if (kLayerNames[layer] == name) return layer;
  }
  return -1;
}

std::string_view Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return kLayerNames[layer];
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    if (layer < 0)
      throw std::invalid_argument("Unknown physics layer \"" + std::string(name) + "\"");
    mask |= MaskOf(layer);
  }
  return mask;
}

}  // namespace engine
