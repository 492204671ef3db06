/*
 * Converts between hexadecimal text and Color. Parsing checks the prefix and length, gathers bytes
 * and hands them to Color::FromBytes, giving nullopt at the first bad digit. Writing goes the
 * other way, through ChannelByte for each channel.
 */
#include "engine/math/HexColor.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  const std::string_view digits = text.substr(1);
  const size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const bool shortForm = n <= 4;
  const size_t channels = shortForm ? n : n / 2;
  // Alpha starts at 255 so that the 3 and 6 digit forms, which never write it, come out opaque.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t channel = 0; channel < channels; ++channel) {
    int value = 0;
    if (shortForm) {
      const int digit = HexDigit(digits[channel]);
      if (digit < 0) return std::nullopt;
      // Times 17 repeats the digit: 8 gives 136, which is 0x88.
      value = digit * 17;
    } else {
      const int high = HexDigit(digits[channel * 2]);
      const int low = HexDigit(digits[channel * 2 + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      value = high * 16 + low;
    }
    bytes[channel] = static_cast<uint8_t>(value);
  }
  return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<Color> ParseHexDigits(std::string_view text) {
  if (!text.empty() && text.front() == '#') return ParseHtmlColor(text);
  // Empty text becomes a lone "#", which the length check then refuses.
  return ParseHtmlColor("#" + std::string(text));
}

int ChannelByte(float channel) {
  const float scaled = channel * 255.0f;
  // Written as a negation so that NaN ends here too; it must not reach the integer cast below,
  // which is undefined for NaN.
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  // The default rounding mode sends halves to the even neighbour: 127.5 shows as 128.
  return static_cast<int>(std::nearbyint(scaled));
}

std::string HexRGBA(const Color& color) {
  // Eight digits and the terminator. ChannelByte stays within 0..255, so no channel needs more
  // than two digits.
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", ChannelByte(color.r), ChannelByte(color.g),
                ChannelByte(color.b), ChannelByte(color.a));
  return text;
}

}  // namespace engine
