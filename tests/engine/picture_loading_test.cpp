// Decoding downloaded pictures into textures: real PNG and JPEG files decode to their pixels;
// anything else, or anything too big, leaves the texture as it was and says why.
#include "engine/render/picture_loading.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/test_pictures.h"

namespace {

using rescue::testing::JpegOf;
using rescue::testing::PngOf;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

int Channel(std::uint32_t rgba, int i) { return static_cast<int>((rgba >> (24 - 8 * i)) & 0xFF); }

TEST(PictureLoadingTest, APngDecodesToItsSizeAndExactPixels) {
  engine::Texture texture;
  texture.width = texture.height = 100;  // the buffer's size before: the picture's replaces it
  std::string error;
  ASSERT_TRUE(engine::LoadImage(texture, Bytes(PngOf(7, 3, 0x11AA3380)), error)) << error;
  EXPECT_EQ(texture.width, 7);
  EXPECT_EQ(texture.height, 3);
  ASSERT_EQ(texture.pixels.size(), 21u);
  for (std::uint32_t p : texture.pixels) EXPECT_EQ(p, 0x11AA3380u);
}

TEST(PictureLoadingTest, AJpegDecodesOpaqueToNearlyItsColour) {
  engine::Texture texture;
  std::string error;
  ASSERT_TRUE(engine::LoadImage(texture, Bytes(JpegOf(16, 8, 0x2060C0FF)), error)) << error;
  EXPECT_EQ(texture.width, 16);
  EXPECT_EQ(texture.height, 8);
  const std::uint32_t p = texture.pixels.at(5);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(Channel(p, c), Channel(0x2060C0FF, c), 6) << "channel " << c;
  EXPECT_EQ(Channel(p, 3), 255);
}

TEST(PictureLoadingTest, PicturesUpTo2048OnASideDecodeAndLargerOnesAreRefusedUnread) {
  struct Case {
    int width, height;
    bool loads;
  };
  for (const Case c : {Case{2048, 2, true}, Case{2, 2048, true}, Case{2049, 2, false}, Case{2, 2049, false}}) {
    engine::Texture texture;
    std::string error;
    const bool loaded = engine::LoadImage(texture, Bytes(PngOf(c.width, c.height, 0xFFFFFFFF)), error);
    EXPECT_EQ(loaded, c.loads) << c.width << "x" << c.height << ": " << error;
    if (!c.loads) {
      EXPECT_NE(error.find("more than 2048x2048"), std::string::npos) << error;
      EXPECT_TRUE(texture.pixels.empty());
    }
  }
}

TEST(PictureLoadingTest, AHeaderAnnouncingAHugePictureIsRefusedWithItsSize) {
  struct Case {
    std::uint32_t width, height;
    const char* said;
  };
  // 20000 x 20000 is past what the decoder itself will size; 3000 x 10 is not.
  for (const Case c : {Case{20000, 20000, "(20000x20000)"}, Case{3000, 10, "(3000x10)"}, Case{10, 0x7FFFFFFF, "(10x2147483647)"}}) {
    engine::Texture texture;
    std::string error;
    EXPECT_FALSE(engine::LoadImage(texture, Bytes(rescue::testing::PngHeaderOnly(c.width, c.height)), error));
    EXPECT_NE(error.find(std::string("more than 2048x2048 ") + c.said), std::string::npos) << error;
    EXPECT_EQ(texture.width, 0);
  }
  // A JPEG whose frame header announces 20000 x 20000.
  std::string jpeg = JpegOf(16, 8, 0x2060C0FF);
  const std::size_t frame = jpeg.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  for (std::size_t at : {frame + 5, frame + 7}) {
    jpeg[at] = static_cast<char>(20000 >> 8);
    jpeg[at + 1] = static_cast<char>(20000 & 0xFF);
  }
  engine::Texture texture;
  std::string error;
  EXPECT_FALSE(engine::LoadImage(texture, Bytes(jpeg), error));
  EXPECT_NE(error.find("more than 2048x2048 (20000x20000)"), std::string::npos) << error;
  EXPECT_TRUE(texture.pixels.empty());
}

TEST(PictureLoadingTest, BytesThatAreNoWholePictureLeaveTheTextureAsItWas) {
  const std::string png = PngOf(40, 40, 0xFF0000FF);
  const std::string jpeg = JpegOf(40, 40, 0xFF0000FF);
  // The first Huffman table declaring 16 x 32 = 512 codes, twice what a table holds.
  std::string overfull = jpeg;
  const std::size_t table = overfull.find("\xFF\xC4");
  ASSERT_NE(table, std::string::npos);
  for (std::size_t k = 0; k < 16; ++k) overfull[table + 5 + k] = '\x20';
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"a JPEG table declaring more codes than a table holds", overfull},
      {"that JPEG behind a fill byte", "\xFF" + overfull},
      {"a whole JPEG behind a fill byte", "\xFF" + jpeg},
      {"empty", ""},
      {"text", "<html>not found</html>"},
      {"a PNG cut off after its header", png.substr(0, 40)},
      {"a JPEG cut in half", jpeg.substr(0, jpeg.size() / 2)},
      {"a GIF", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 13)},
  };
  for (const Case& c : cases) {
    engine::Texture texture;
    texture.width = texture.height = 100;
    texture.pixels.assign(3, 0x01020304u);
    std::string error;
    EXPECT_FALSE(engine::LoadImage(texture, Bytes(c.bytes), error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(texture.width, 100) << c.what;
    EXPECT_EQ(texture.pixels, std::vector<std::uint32_t>(3, 0x01020304u)) << c.what;
  }
}

TEST(PictureLoadingTest, ASpriteOfATextureSharesItsPixels) {
  auto texture = std::make_shared<engine::Texture>();
  texture->name = "com.maker.alpha";
  std::string error;
  ASSERT_TRUE(engine::LoadImage(*texture, Bytes(PngOf(4, 2, 0x00FF00FF)), error));
  auto sprite = engine::SpriteOf(texture);
  EXPECT_EQ(sprite->name, "com.maker.alpha");
  EXPECT_EQ(sprite->width, 4);
  EXPECT_EQ(sprite->height, 2);
  ASSERT_NE(sprite->shownPixels(), nullptr);
  EXPECT_EQ(sprite->shownPixels(), &texture->pixels);
}

}  // namespace
