/*
 * Checks the table of 32 layer slots: names and indices look each other up, masks turn names into
 * bits, and bad definitions throw with an exact message. The table is static, so names given by
 * one test remain for later tests in the same process. That is why tests that need the game's
 * names define them first, relying on identical repeats being accepted, and why look-ups expected
 * to fail use names and slots that DefineGameLayers leaves alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Layers.h"

namespace engine {
namespace {

// The layers a game names for itself, as this test's game does before anything else.
void DefineGameLayers() {
  Layers::Define(6, "Traffic");
  Layers::Define(7, "Obstacle");
  Layers::Define(8, "Car");
  Layers::Define(9, "Fire");
  Layers::Define(10, "Player");
}

class LayerNameTest : public ::testing::TestWithParam<std::pair<const char*, int>> {
 protected:
  void SetUp() override { DefineGameLayers(); }
};

TEST_P(LayerNameTest, NamesAndIndicesMapBothWays) {
  const auto [name, index] = GetParam();
  EXPECT_EQ(Layers::NameToLayer(name), index);
  EXPECT_EQ(Layers::LayerToName(index), name);
  // A mask holds one bit at each layer's index: "Car" is layer 8, so its mask is 1 << 8, or 256.
  EXPECT_EQ(Layers::Mask({name}), 1u << index);
}

INSTANTIATE_TEST_SUITE_P(Table, LayerNameTest,
                         ::testing::Values(std::pair{"Default", 0}, std::pair{"IgnoreRaycast", 2},
                                           std::pair{"Water", 4}, std::pair{"UI", 5},
                                           std::pair{"Traffic", 6}, std::pair{"Obstacle", 7},
                                           std::pair{"Car", 8}, std::pair{"Fire", 9},
                                           std::pair{"Player", 10}));

TEST(LayersTest, ASlotIsNamedOnceAndKeepsItsName) {
  DefineGameLayers();
  EXPECT_NO_THROW(Layers::Define(6, "Traffic")) << "naming it again the same way changes nothing";
  struct Case {
    int layer;
    const char* name;
    const char* problem;
  };
  // Slot 5 is refused although DefineGameLayers does not set it, because "UI" is there from the
  // start.
  const Case cases[] = {
      {6, "Buses", "layer 6 \"Buses\": the slot is already \"Traffic\""},
      {5, "Menus", "layer 5 \"Menus\": the slot is already \"UI\""},
      {11, "Traffic", "layer 11 \"Traffic\": the name is already layer 6"},
      {32, "Sky", "layer 32 \"Sky\": no such slot (0 to 31)"},
      {12, "", "layer 12 \"\": a layer needs a name"},
  };
  for (const Case& c : cases) {
    try {
      Layers::Define(c.layer, c.name);
      ADD_FAILURE() << "named " << c.layer << " " << c.name;
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), c.problem);
    }
  }
  // The refused "Traffic" for slot 11 must leave that slot unnamed.
  EXPECT_EQ(Layers::LayerToName(11), "");
}

TEST(LayersTest, UnknownNamesAndIndicesReadAsNothing) {
  EXPECT_EQ(Layers::NameToLayer("traffic"), -1);  // names are case-sensitive
  EXPECT_EQ(Layers::NameToLayer(""), -1);
  EXPECT_EQ(Layers::LayerToName(3), "");
  EXPECT_EQ(Layers::LayerToName(-1), "");
  EXPECT_EQ(Layers::LayerToName(32), "");
  // Index 40 has no bit in a 32-bit mask, so even kAll must not contain it.
  EXPECT_FALSE(Layers::InMask(40, Layers::kAll));
  EXPECT_FALSE(Layers::InMask(Layers::kIgnoreRaycast, Layers::kDefaultRaycastLayers));
}

TEST(LayersTest, MaskNamesTheFirstUnknownLayer) {
  DefineGameLayers();
  EXPECT_EQ(Layers::Mask({"Traffic", "Car"}), (1u << 6) | (1u << 8));
  try {
    // The valid first name must not hide the bad second one.
    Layers::Mask({"Traffic", "Trafic"});
    FAIL() << "accepted a misspelt layer";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("\"Trafic\""), std::string::npos);
  }
}

}  // namespace
}  // namespace engine
