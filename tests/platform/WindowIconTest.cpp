#include <gtest/gtest.h>

#include "engine/assets/Texture.h"
#include "engine/platform/PngFile.h"
#include "engine/scene/ContentFolder.h"
#include "tests/platform/GlFixture.h"

namespace engine::testing {
namespace {

using WindowIcon = GlFixture;

// The icon the game's window shows is the content's icon.png: a square tile with rounded,
// see-through corners, which the window takes.
TEST_F(WindowIcon, TheShippedIconIsATileTheWindowTakes) {
  const auto icon = PngFile::Read((ContentFolder::Locate() / "icon.png").string());
  ASSERT_EQ(icon->width(), 64);
  ASSERT_EQ(icon->height(), 64);
  EXPECT_EQ(icon->GetPixel(0, 0).a, 0);
  EXPECT_EQ(icon->GetPixel(63, 63).a, 0);
  EXPECT_EQ(icon->GetPixel(32, 32).a, 255);
  EXPECT_TRUE(window_->SetIcon(*icon));
}

TEST_F(WindowIcon, AnEmptyImageIsRefused) {
  EXPECT_FALSE(window_->SetIcon(Texture()));
}

}  // namespace
}  // namespace engine::testing
