/*
 * Checks HalveImage, the step that turns one image level into the next smaller one, against small
 * images worked out by hand. A table of single halvings fixes the rounding and the treatment of
 * odd and one-pixel sides, and a second test feeds each result back in until one pixel is left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/MipLevels.h"

namespace engine {
namespace {

Color32 Grey(uint8_t value, uint8_t alpha = 255) {
  return {value, value, value, alpha};
}

TEST(MipLevels, EachPixelIsTheRoundedMeanOfTheFourAboveIt) {
  struct Case {
    std::string what;
    int width;
    int height;
    std::vector<Color32> pixels;
    std::vector<Color32> half;  // max(1, side / 2) on each side
  };
  // In the first square the sum is 61, and 61 / 4 = 15.25 gives 15. In the alpha case 510 / 4 =
  // 127.5 gives 128, so a half goes up.
  const Case cases[] = {
      {"a 2 x 2 square", 2, 2, {Grey(0), Grey(10), Grey(20), Grey(31)}, {Grey(15)}},
      {"halves round up", 2, 2, {Grey(0), Grey(0), Grey(0), Grey(2)}, {Grey(1)}},
      {"alpha is averaged too",
       2,
       2,
       {Grey(100, 0), Grey(100, 255), Grey(100, 255), Grey(100, 0)},
       {Grey(100, 128)}},
      {"each channel on its own",
       2,
       1,
       {{255, 0, 10, 255}, {0, 255, 30, 255}},
       {{128, 128, 20, 255}}},
      {"rows and columns stay apart",
       4,
       2,
       {Grey(0), Grey(0), Grey(200), Grey(200), Grey(0), Grey(0), Grey(200), Grey(200)},
       {Grey(0), Grey(200)}},
      {"a column of one keeps its width",
       1,
       4,
       {Grey(0), Grey(40), Grey(80), Grey(120)},
       {Grey(20), Grey(100)}},
      {"a last odd column is left out",
       3,
       2,
       {Grey(10), Grey(30), Grey(255), Grey(10), Grey(30), Grey(255)},
       {Grey(20)}},
      {"a single pixel stays", 1, 1, {Grey(77, 9)}, {Grey(77, 9)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Color32> half = HalveImage(c.pixels, c.width, c.height);
    // An assertion, because the loop below indexes both vectors by this size.
    ASSERT_EQ(half.size(), c.half.size());
    for (size_t i = 0; i < half.size(); ++i) {
      EXPECT_EQ(half[i].r, c.half[i].r) << "pixel " << i;
      EXPECT_EQ(half[i].g, c.half[i].g) << "pixel " << i;
      EXPECT_EQ(half[i].b, c.half[i].b) << "pixel " << i;
      EXPECT_EQ(half[i].a, c.half[i].a) << "pixel " << i;
    }
  }
}

// Halving down to one pixel: a checkerboard of black and white ends as one grey of their mean.
TEST(MipLevels, AChainEndsInTheImagesMean) {
  int width = 8;
  int height = 4;
  std::vector<Color32> level;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) level.push_back(Grey((x + y) % 2 == 0 ? 0 : 254));
  }
  // The sides go 8 x 4, 4 x 2, 2 x 1, 1 x 1. A side already at 1 stays there while the other
  // shrinks. The first pass averages two 0s and two 254s per block, 508 / 4 = 127, and later
  // passes keep it.
  while (width > 1 || height > 1) {
    level = HalveImage(level, width, height);
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
  }
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0].r, 127);
  EXPECT_EQ(level[0].a, 255);
}

}  // namespace
}  // namespace engine
