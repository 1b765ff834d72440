// Pictures brought down to their drawn size: each side on its own, never enlarged, every kept
// pixel the alpha-weighted average of the pixels it covers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/picture_scaling.h"

namespace {

engine::Texture Filled(int width, int height, std::uint32_t rgba) {
  engine::Texture t;
  t.width = width;
  t.height = height;
  t.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), rgba);
  return t;
}

TEST(PictureScalingTest, EachSideComesDownToItsLimitOnItsOwnAndNoneGrows) {
  struct Case {
    int width, height, maxWidth, maxHeight, keptWidth, keptHeight;
  };
  const Case cases[] = {
      {2048, 2048, 1040, 560, 1040, 560},  // an interstitial picture at the house panel's size
      {2048, 2048, 150, 150, 150, 150},    // an icon at the button's size
      {2048, 512, 150, 150, 150, 150},
      {800, 2048, 1040, 560, 800, 560},    // only the side over its limit changes
      {64, 36, 1040, 560, 64, 36},         // small pictures stay as they are
      {2048, 2048, 0, 0, 2048, 2048},      // no limits
      {3, 3, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    engine::Texture t = Filled(c.width, c.height, 0x336699FF);
    engine::ScaleDownToFit(t, c.maxWidth, c.maxHeight);
    EXPECT_EQ(t.width, c.keptWidth) << c.width << "x" << c.height;
    EXPECT_EQ(t.height, c.keptHeight) << c.width << "x" << c.height;
    ASSERT_EQ(t.pixels.size(), static_cast<std::size_t>(c.keptWidth) * static_cast<std::size_t>(c.keptHeight));
    EXPECT_EQ(t.pixels.front(), 0x336699FFu) << "one colour stays that colour";
    EXPECT_EQ(t.pixels.back(), 0x336699FFu);
  }
}

TEST(PictureScalingTest, AKeptPixelIsTheAverageOfThePixelsItCovers) {
  // Four columns: black, white, red, blue; halved, each kept pixel averages a pair.
  engine::Texture t;
  t.width = 4;
  t.height = 2;
  t.pixels = {0x000000FF, 0xFFFFFFFF, 0xFF0000FF, 0x0000FFFF, 0x000000FF, 0xFFFFFFFF, 0xFF0000FF, 0x0000FFFF};
  engine::ScaleDownToFit(t, 2, 1);
  ASSERT_EQ(t.pixels.size(), 2u);
  EXPECT_EQ(t.pixels[0], 0x808080FFu);
  EXPECT_EQ(t.pixels[1], 0x800080FFu);
}

TEST(PictureScalingTest, ClearPixelsLeaveNoDarkFringe) {
  // A red pixel beside a clear black one: the colour stays red, only the alpha halves.
  engine::Texture t;
  t.width = 2;
  t.height = 1;
  t.pixels = {0xFF0000FF, 0x00000000};
  engine::ScaleDownToFit(t, 1, 1);
  ASSERT_EQ(t.pixels.size(), 1u);
  EXPECT_EQ(t.pixels[0], 0xFF000080u);

  engine::Texture clear = Filled(4, 4, 0x00000000);
  engine::ScaleDownToFit(clear, 2, 2);
  EXPECT_EQ(clear.pixels, std::vector<std::uint32_t>(4, 0u));
}

TEST(PictureScalingTest, ATextureWhosePixelsDoNotMatchItsSizeIsLeftAlone) {
  engine::Texture t = Filled(10, 10, 0x112233FF);
  t.pixels.resize(7);
  engine::ScaleDownToFit(t, 2, 2);
  EXPECT_EQ(t.width, 10);
  EXPECT_EQ(t.pixels.size(), 7u);
}

}  // namespace
