/*
 * Checks colour conversion between floats, HSV and bytes, and the arithmetic on colours. One table
 * of matching RGB and HSV values serves both directions, so a new row is tested for reading and
 * for the round trip. Float results are compared with a tolerance, byte results exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Hsv.h"
#include "tests/math/MathTestUtil.h"

namespace engine {
namespace {

using mathtest::Near;

// Hue is a fraction of a full turn, so the six pure colours lie a sixth apart; saturation and
// value run from 0 to 1.
struct HsvCase {
  const char* name;
  Color rgb;
  float h;
  float s;
  float v;
};

// Dull orange as an example: the largest channel is 0.8 and the spread 0.6, so saturation is 0.6 /
// 0.8 = 0.75 and hue is (0.5 - 0.2) / 0.6 / 6 = 1/12. Grays have no hue of their own and are
// expected to report 0.
const std::vector<HsvCase>& HsvCases() {
  static const std::vector<HsvCase> cases = {
      {"red", Color::Red(), 0, 1, 1},
      {"yellow", Color::Yellow(), 1.0f / 6, 1, 1},
      {"green", Color::Green(), 1.0f / 3, 1, 1},
      {"cyan", Color::Cyan(), 0.5f, 1, 1},
      {"blue", Color::Blue(), 2.0f / 3, 1, 1},
      {"magenta", Color::Magenta(), 5.0f / 6, 1, 1},
      {"rose, just short of red again", {1, 0, 0.1f, 1}, 1 - 0.1f / 6, 1, 1},
      {"black", Color::Black(), 0, 0, 0},
      {"white", Color::White(), 0, 0, 1},
      {"gray", Color::Gray(), 0, 0, 0.5f},
      {"dark gray", {0.2f, 0.2f, 0.2f, 1}, 0, 0, 0.2f},
      {"dull orange", {0.8f, 0.5f, 0.2f, 1}, 1.0f / 12, 0.75f, 0.8f},
      {"pale blue", {0.6f, 0.7f, 0.9f, 1}, 0.6111111f, 1.0f / 3, 0.9f},
  };
  return cases;
}

TEST(Hsv, ReadsHueSaturationAndValue) {
  for (const HsvCase& c : HsvCases()) {
    // Starts outside the valid range, so an output that is left unwritten fails.
    float h = -1, s = -1, v = -1;
    RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f) << c.name;
    EXPECT_NEAR(s, c.s, 1e-5f) << c.name;
    EXPECT_NEAR(v, c.v, 1e-5f) << c.name;
  }
}

TEST(Hsv, RoundTripsThroughRgb) {
  for (const HsvCase& c : HsvCases()) {
    EXPECT_TRUE(Near(HSVToRGB(c.h, c.s, c.v), c.rgb)) << c.name;
    float h, s, v;
    RGBToHSV(c.rgb, h, s, v);
    // Goes through the computed values this time and passes the alpha along, since HSV does not
    // carry it.
    EXPECT_TRUE(Near(HSVToRGB(h, s, v, c.rgb.a), c.rgb)) << c.name;
  }
  // Every byte colour on a coarse grid, grays included, comes back to the same bytes.
  for (int r = 0; r <= 255; r += 15) {
    for (int g = 0; g <= 255; g += 15) {
      for (int b = 0; b <= 255; b += 15) {
        Color rgb = FromBytes(r, g, b);
        float h, s, v;
        RGBToHSV(rgb, h, s, v);
        EXPECT_GE(h, 0.0f);
        // Hue must wrap before it reaches 1, as for the rose above, where -0.1 of a sixth becomes
        // 1 - 0.1 / 6.
        EXPECT_LT(h, 1.0f);
        EXPECT_EQ(Color32::FromColor(HSVToRGB(h, s, v)), Color32::FromColor(rgb))
            << r << " " << g << " " << b;
      }
    }
  }
}

TEST(Hsv, HueWrapsRoundAndAlphaIsKept) {
  EXPECT_TRUE(Near(HSVToRGB(1, 1, 1), Color::Red()));
  EXPECT_TRUE(Near(HSVToRGB(2, 1, 1), Color::Red()));
  EXPECT_TRUE(Near(HSVToRGB(1.25f, 0.5f, 0.8f), HSVToRGB(0.25f, 0.5f, 0.8f)));
  // Negative hues wrap upward, so -0.25 is the same as 0.75.
  EXPECT_TRUE(Near(HSVToRGB(-0.25f, 0.5f, 0.8f), HSVToRGB(0.75f, 0.5f, 0.8f)));
  EXPECT_TRUE(Near(HSVToRGB(-1.0f / 3, 1, 1), Color::Blue()));
  EXPECT_FLOAT_EQ(HSVToRGB(0.3f, 0.4f, 0.5f, 0.25f).a, 0.25f);
  // Out of range saturation and value are clamped, not extrapolated.
  EXPECT_TRUE(Near(HSVToRGB(0, 3, 7), Color::Red()));
  // Saturation -1 becomes 0, which leaves a gray of the given value.
  EXPECT_TRUE(Near(HSVToRGB(0.5f, -1, 0.5f), Color::Gray()));
}

TEST(Color32, ConvertsEveryByteBothWays) {
  for (int byte = 0; byte <= 255; ++byte) {
    uint8_t b = static_cast<uint8_t>(byte);
    Color32 packed{b, b, b, b};
    EXPECT_EQ(Color32::FromColor(packed.ToColor()), packed) << byte;
    EXPECT_NEAR(FromBytes(b, 0, 0).r, byte / 255.0f, 1e-7f);
  }
  // 0.5 * 255 is 127.5 and rounds up to 128; 2 and -1 are clamped to 255 and 0.
  EXPECT_EQ(Color32::FromColor({2, -1, 0.5f, 1}), (Color32{255, 0, 128, 255}));
  // Rounds to the nearest byte rather than truncating.
  EXPECT_EQ(Color32::FromColor({0.999f, 0.5f / 255 + 1e-4f, 0.4f / 255, 1}).r, 255);
  // This channel is about 0.53 of a byte and rounds up to 1, while the next, at 0.4, goes down to
  // 0.
  EXPECT_EQ(Color32::FromColor({0.999f, 0.5f / 255 + 1e-4f, 0.4f / 255, 1}).g, 1);
  EXPECT_EQ(Color32::FromColor({0.999f, 0.5f / 255 + 1e-4f, 0.4f / 255, 1}).b, 0);
  EXPECT_EQ(FromBytes(255, 128, 0).a, 1.0f);
}

TEST(ColorArithmetic, LerpsScalesAndCompares) {
  EXPECT_TRUE(Near(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color::Gray()));
  EXPECT_TRUE(Near(Color::Lerp(Color::Black(), Color::White(), 4), Color::White()));
  // Alpha is blended like the other channels.
  EXPECT_TRUE(Near(Color::Lerp(Color::Clear(), Color::Red(), 0.5f), {0.5f, 0, 0, 0.5f}));
  EXPECT_TRUE(Near(Color::White() * 0.5f, {0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(
      Near(Color{0.5f, 1, 0.2f, 1} * Color{0.5f, 0.5f, 1, 0.5f}, {0.25f, 0.5f, 0.2f, 0.5f}));
  EXPECT_EQ(Color::Red(), FromBytes(255, 0, 0));
  EXPECT_NE(Color::Red(), FromBytes(254, 0, 0));
  // The two differ only in alpha, so equality has to include it.
  EXPECT_NE(Color::Black(), Color::Clear());
}

}  // namespace
}  // namespace engine
