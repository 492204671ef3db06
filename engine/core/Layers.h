#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

// The layers of scene objects by name. One table: the engine's own layers keep their customary
// slots (0, 1, 2, 4, 5), and a game names the spare ones it uses before it loads a scene; scene
// files, physics and the game's checks then name layers, and a GameObject stores the index.
// Every layer collides with every other; physics queries choose layers with a bit mask.
class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr uint32_t kAll = 0xFFFFFFFFu;

  static constexpr int kDefault = 0;
  static constexpr int kTransparentFX = 1;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kWater = 4;
  static constexpr int kUI = 5;

  // Every layer except IgnoreRaycast: what a ray cast sees when the caller does not choose.
  static constexpr uint32_t kDefaultRaycastLayers = kAll & ~(1u << kIgnoreRaycast);

  // Names the spare slot `layer`. Naming it again with the same name changes nothing; a built-in
  // slot, a slot with another name, a name another slot has, or a slot outside 0..31 throws
  // std::invalid_argument. Slots never move once named, since objects hold the index.
  static void Define(int layer, std::string_view name);

  // The index of a named layer, or -1 for a name that is not in the table.
  static int NameToLayer(std::string_view name);
  // The name of a layer, or "" for an unnamed index or one outside 0..31.
  static std::string_view LayerToName(int layer);
  // The mask with the bits of the named layers; throws std::invalid_argument naming the first
  // unknown layer, so a misspelt name in content fails loudly instead of matching nothing.
  static uint32_t Mask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t MaskOf(int layer) {
    return layer >= 0 && layer < kCount ? 1u << layer : 0u;
  }
  static constexpr bool InMask(int layer, uint32_t mask) { return (MaskOf(layer) & mask) != 0; }
};

}  // namespace engine
