#pragma once

#include <array>

namespace ads {

// The screen corners and edges where a banner can show. Each holds one banner at a time: a
// rectangle shown at the top right takes the place of a banner there, as they would overlap.
enum class Slot { Top, TopLeft, TopRight, BottomLeft };
inline constexpr std::array<Slot, 4> kAllSlots = {Slot::Top, Slot::TopLeft, Slot::TopRight,
                                                  Slot::BottomLeft};

// A strip banner or the larger rectangle.
enum class BannerShape { Strip, Rectangle };

}  // namespace ads
