#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Layers.h"

namespace engine {
namespace {

class LayerNameTest : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(LayerNameTest, NamesAndIndicesMapBothWays) {
  const auto [name, index] = GetParam();
  EXPECT_EQ(Layers::NameToLayer(name), index);
  EXPECT_EQ(Layers::LayerToName(index), name);
  EXPECT_EQ(Layers::Mask({name}), 1u << index);
}

INSTANTIATE_TEST_SUITE_P(Table, LayerNameTest,
                         ::testing::Values(std::pair{"Default", 0}, std::pair{"IgnoreRaycast", 2},
                                           std::pair{"Water", 4}, std::pair{"UI", 5},
                                           std::pair{"Traffic", 6}, std::pair{"Obstacle", 7},
                                           std::pair{"Car", 8}, std::pair{"Fire", 9},
                                           std::pair{"Player", 10}));

TEST(LayersTest, UnknownNamesAndIndicesReadAsNothing) {
  EXPECT_EQ(Layers::NameToLayer("traffic"), -1);  // names are case-sensitive
  EXPECT_EQ(Layers::NameToLayer(""), -1);
  EXPECT_EQ(Layers::LayerToName(3), "");
  EXPECT_EQ(Layers::LayerToName(-1), "");
  EXPECT_EQ(Layers::LayerToName(32), "");
  EXPECT_FALSE(Layers::InMask(40, Layers::kAll));
  EXPECT_FALSE(Layers::InMask(Layers::kIgnoreRaycast, Layers::kDefaultRaycastLayers));
}

TEST(LayersTest, MaskNamesTheFirstUnknownLayer) {
  EXPECT_EQ(Layers::Mask({"Traffic", "Car"}), (1u << 6) | (1u << 8));
  try {
    Layers::Mask({"Traffic", "Trafic"});
    FAIL() << "accepted a misspelt layer";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("\"Trafic\""), std::string::npos);
  }
}

}  // namespace
}  // namespace engine
