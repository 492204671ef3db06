#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

// Colours written as hexadecimal text, as content files and the colour picker's field show them.

// "#" followed by RGB, RGBA, RRGGBB or RRGGBBAA hexadecimal digits, either case; the short forms
// repeat each digit and a missing alpha is opaque. Anything else has no colour.
std::optional<Color> ParseHtmlColor(std::string_view text);

// The same digits with or without the "#", as players write colours.
std::optional<Color> ParseHexDigits(std::string_view text);

// Eight uppercase digits RRGGBBAA without "#": each channel the nearest 0..255 step (halves to
// even), clamped.
std::string HexRGBA(const Color& color);

// A 0..1 channel as its nearest 0..255 step, halves to even; out-of-range and NaN channels clamp
// (NaN to 0).
int ChannelByte(float channel);

}  // namespace engine
