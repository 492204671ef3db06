/*
 * Keeps one process-wide table of 32 layer names and searches it by slot or by name. Define fills
 * a spare slot, NameToLayer scans the table, and Mask builds its bits through NameToLayer. An
 * empty string marks a slot nobody has named.
 */
#include "engine/core/Layers.h"

#include <array>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// The built-in layers keep their customary slots; the others wait for a game to name them.
std::array<std::string, Layers::kCount>& Names() {
  // Built on the first call, so even a lookup made during static initialisation finds the built-in
  // names.
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> table;
    table[Layers::kDefault] = "Default";
    table[Layers::kTransparentFX] = "TransparentFX";
    table[Layers::kIgnoreRaycast] = "IgnoreRaycast";
    table[Layers::kWater] = "Water";
    table[Layers::kUI] = "UI";
    return table;
  }();
  return names;
}

bool IsBuiltIn(int layer) {
  return layer == Layers::kDefault || layer == Layers::kTransparentFX ||
         layer == Layers::kIgnoreRaycast || layer == Layers::kWater || layer == Layers::kUI;
}

}  // namespace

void Layers::Define(int layer, std::string_view name) {
  const std::string what = "layer " + std::to_string(layer) + " \"" + std::string(name) + "\"";
  if (layer < 0 || layer >= kCount) throw std::invalid_argument(what + ": no such slot (0 to 31)");
  if (name.empty()) throw std::invalid_argument(what + ": a layer needs a name");
  std::string& slot = Names()[static_cast<size_t>(layer)];
  // Must precede the built-in check: naming slot 5 "UI" again is accepted, any other name for it
  // throws.
  if (slot == name) return;
  if (IsBuiltIn(layer) || !slot.empty()) {
    throw std::invalid_argument(what + ": the slot is already \"" + slot + "\"");
  }
  if (NameToLayer(name) >= 0) {
    throw std::invalid_argument(what + ": the name is already layer " +
                                std::to_string(NameToLayer(name)));
  }
  slot = std::string(name);
}

int Layers::NameToLayer(std::string_view name) {
  // Without this an empty name would match the first unnamed slot, such as 3.
  if (name.empty()) return -1;
  for (int layer = 0; layer < kCount; ++layer) {
    if (Names()[static_cast<size_t>(layer)] == name) return layer;
  }
  return -1;
}

std::string_view Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  // A view into the table's own string, not a copy.
  return Names()[static_cast<size_t>(layer)];
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    if (layer < 0)
      throw std::invalid_argument("Unknown physics layer \"" + std::string(name) + "\"");
    // "Water" and "UI" give 1 << 4 | 1 << 5, which is 48.
    mask |= MaskOf(layer);
  }
  return mask;
}

}  // namespace engine
