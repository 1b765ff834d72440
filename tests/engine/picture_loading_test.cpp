// Decoding downloaded pictures into textures: real PNG and JPEG files decode to their pixels;
// anything else, anything too big, or anything that would hold the decoder, leaves the texture
// as it was and says why.
#include "engine/render/picture_loading.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <thread>

#include "tests/support/hostile_pictures.h"
#include "tests/support/test_pictures.h"

namespace {

using rescue::testing::JpegOf;
using rescue::testing::PngOf;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Channel 0 is the top byte and channel 3 the lowest, so the order is red, green, blue, alpha: for
// 0x2060C0FF, channel 0 shifts by 24 and gives 0x20, channel 2 shifts by 8 and gives 0xC0.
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
  // JPEG is lossy, so each colour channel may be off by up to 6. The format carries no alpha, so
  // the decoder has to fill it in, and that value must be exactly 255.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(Channel(p, c), Channel(0x2060C0FF, c), 6) << "channel " << c;
  EXPECT_EQ(Channel(p, 3), 255);
}

TEST(PictureLoadingTest, PicturesUpTo2048OnASideDecodeAndLargerOnesAreRefusedUnread) {
  struct Case {
    int width, height;
    bool loads;
  };
  // The other side stays at 2, so each refusal can only come from the one side that is past 2048,
  // and both axes are tried at the limit and one past it.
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
    // The only size available here is the one in the header, so the message proves the refusal was
    // made from those fields. 0x7FFFFFFF is the largest side a PNG header may announce.
    EXPECT_FALSE(engine::LoadImage(texture, Bytes(rescue::testing::PngHeaderOnly(c.width, c.height)), error));
    EXPECT_NE(error.find(std::string("more than 2048x2048 ") + c.said), std::string::npos) << error;
    EXPECT_EQ(texture.width, 0);
  }
  // A JPEG whose frame header announces 20000 x 20000.
  std::string jpeg = JpegOf(16, 8, 0x2060C0FF);
  // FF C0 marks the frame header of a baseline JPEG. After the marker come two bytes of length and
  // one of precision, which puts the height at +5 and the width at +7.
  const std::size_t frame = jpeg.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  for (std::size_t at : {frame + 5, frame + 7}) {
    // JPEG stores its sizes high byte first: 20000 is 0x4E20, so 0x4E goes in before 0x20. The
    // scan data behind the header stays that of the 16 x 8 picture.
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
  // FF C4 opens a Huffman table segment: two bytes of marker, two of length, one for the table's
  // class and number, then the sixteen counts of codes per bit length. Hence the +5 below.
  const std::size_t table = overfull.find("\xFF\xC4");
  ASSERT_NE(table, std::string::npos);
  for (std::size_t k = 0; k < 16; ++k) overfull[table + 5 + k] = '\x20';
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each input fails at a different depth, from no bytes at all to half a picture. The PNG
  // signature and header take 8 + 25 = 33 bytes, so 40 ends inside the next chunk's opening
  // fields. The whole JPEG fails for its extra leading FF alone. The GIF gives its length of 13
  // because a plain C string would end at its first zero byte.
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
    // Three pixels do not match 100 x 100; they are only marks, so that a decoder that clears,
    // resizes or partly fills the texture before failing is caught.
    texture.pixels.assign(3, 0x01020304u);
    std::string error;
    EXPECT_FALSE(engine::LoadImage(texture, Bytes(c.bytes), error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(texture.width, 100) << c.what;
    EXPECT_EQ(texture.pixels, std::vector<std::uint32_t>(3, 0x01020304u)) << c.what;
  }
}

// A PNG written by libpng itself, for the formats the other helpers do not write: palettes with
// transparency, 16-bit channels, interlacing. `samples` holds the rows, packed as the format has them.
std::string LibpngFile(png_uint_32 width, png_uint_32 height, int colorType, int bitDepth, bool interlaced,
                       const std::vector<png_byte>& samples, const std::vector<png_color>& palette = {},
                       const std::vector<png_byte>& alphas = {}) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng takes a plain function pointer, so the lambda captures nothing and reaches the output
  // string through the io pointer. Each call appends, since libpng hands over the file in pieces.
  png_set_write_fn(
      png, &out, [](png_structp p, png_bytep data, std::size_t n) { static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n); },
      nullptr);
  png_set_IHDR(png, info, width, height, bitDepth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // The alphas may be fewer than the palette's colours: PNG treats entries past the end of the
  // list as opaque. Palette and alphas must both be set before png_write_info, which writes their
  // chunks.
  if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  png_write_info(png, info);
  // The row length is derived rather than passed, so the samples must be exactly `height` whole
  // rows: 13 x 11 RGBA is 572 bytes, giving 52 a row, and the same size in 16-bit grey is 286,
  // giving 26.
  const std::size_t rowBytes = samples.size() / height;
  std::vector<png_bytep> rows;
  // The rows point into `samples` without a copy; the cast is there because libpng's parameter
  // type is not const.
  for (png_uint_32 y = 0; y < height; ++y) rows.push_back(const_cast<png_bytep>(samples.data() + y * rowBytes));
  png_write_image(png, rows.data());  // with interlacing on, libpng writes the seven passes itself
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PictureLoadingTest, EveryPngFormatDecodesToItsExactPixels) {
  // 13 x 11: odd sides, so that every interlace pass has rows and columns of its own size.
  constexpr png_uint_32 w = 13, h = 11;
  std::vector<png_byte> rgba, grey16, indexed;
  std::vector<std::uint32_t> wantRgba, wantGrey, wantIndexed;
  const std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  const std::vector<png_byte> alphas = {0, 128};  // the third colour stays opaque
  for (png_uint_32 y = 0; y < h; ++y)
    for (png_uint_32 x = 0; x < w; ++x) {
      // No product overflows a byte: the largest are 12 * 19 = 228, 10 * 23 = 230 and 12 * 10 =
      // 120, and alpha runs from 255 down to 243. Colour and alpha vary together, so a decoder
      // that premultiplied would be noticed.
      const auto r = static_cast<png_byte>(x * 19), g = static_cast<png_byte>(y * 23), b = static_cast<png_byte>(x * y), a = static_cast<png_byte>(255 - x);
      rgba.insert(rgba.end(), {r, g, b, a});
      wantRgba.push_back((std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) | a);
      // The sum can pass 255 and wrap, as 228 + 70 = 298 becomes 42. That does no harm, because
      // the file and the expected pixel both use the wrapped value.
      const auto k = static_cast<png_byte>(x * 19 + y * 7);  // k * 257 in 16 bits is exactly k in 8
      grey16.insert(grey16.end(), {k, k});
      wantGrey.push_back((std::uint32_t{k} << 24) | (std::uint32_t{k} << 16) | (std::uint32_t{k} << 8) | 0xFF);
      // The index steps by one along rows and columns alike, so a shifted or misplaced pixel shows
      // up as another colour.
      const png_byte index = static_cast<png_byte>((x + y) % 3);
      indexed.push_back(index);
      const png_color c = palette[index];
      wantIndexed.push_back((std::uint32_t{c.red} << 24) | (std::uint32_t{c.green} << 16) | (std::uint32_t{c.blue} << 8) |
                            (index < alphas.size() ? alphas[index] : 0xFF));
    }
  struct Case {
    const char* what;
    std::string bytes;
    // A reference, so the RGBA cases share one expectation; the vectors are filled before the
    // cases are built and outlive them.
    const std::vector<std::uint32_t>& pixels;
  };
  const Case cases[] = {
      {"RGBA", LibpngFile(w, h, PNG_COLOR_TYPE_RGBA, 8, false, rgba), wantRgba},
      {"RGBA, interlaced", LibpngFile(w, h, PNG_COLOR_TYPE_RGBA, 8, true, rgba), wantRgba},
      {"16-bit grey, interlaced", LibpngFile(w, h, PNG_COLOR_TYPE_GRAY, 16, true, grey16), wantGrey},
      {"palette with transparency", LibpngFile(w, h, PNG_COLOR_TYPE_PALETTE, 8, false, indexed, palette, alphas), wantIndexed},
  };
  for (const Case& c : cases) {
    engine::Texture texture;
    std::string error;
    ASSERT_TRUE(engine::LoadImage(texture, Bytes(c.bytes), error)) << c.what << ": " << error;
    EXPECT_EQ(texture.width, static_cast<int>(w)) << c.what;
    EXPECT_EQ(texture.height, static_cast<int>(h)) << c.what;
    EXPECT_EQ(texture.pixels, c.pixels) << c.what;
  }
}

// Counts only the calling thread's CPU time, so a loaded machine or time spent waiting does not
// fail the bounds below. Both readings of a difference must be taken on the same thread.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Bytes after the end of the compressed stream inflate to nothing: some encoders leave them, and
// the picture decodes. Only data that inflates past the last row is refused.
TEST(PictureLoadingTest, BytesAfterTheEndOfTheCompressedStreamAreNoReasonToRefuse) {
  const std::string png = PngOf(16, 16, 0x102030FF);
  // A PNG chunk is a four-byte length, a four-byte type, the data and a four-byte checksum.
  // Stepping back 4 from the type name lands on the length.
  const std::size_t at = png.find("IDAT") - 4;
  // Only the low two bytes of the length are read; the assertion below makes sure the upper two
  // are zero. The casts to unsigned char keep bytes of 0x80 and above from turning negative.
  const std::size_t length = (std::size_t{static_cast<unsigned char>(png[at + 2])} << 8) | static_cast<unsigned char>(png[at + 3]);
  ASSERT_EQ(png.substr(at, 2), std::string(2, '\0')) << "one IDAT of less than 64 KB";
  auto be32 = [](std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
  };
  // The type stays in front of the data because the checksum covers both. The three extra bytes
  // sit inside the chunk but behind the end of the zlib stream.
  const std::string typed = "IDAT" + png.substr(at + 8, length) + "xyz";
  std::string padded = png.substr(0, at);
  // The length field counts the data alone, so the four letters of the type come off: the result
  // is `length` + 3.
  be32(padded, static_cast<std::uint32_t>(typed.size() - 4));
  padded += typed;
  be32(padded, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
  // Resumes after the old chunk: 12 is its length, type and checksum fields together. Without a
  // matching new length and checksum the file would be refused as damaged, not for its extra
  // bytes.
  padded += png.substr(at + 12 + length);
  engine::Texture texture;
  std::string error;
  ASSERT_TRUE(engine::LoadImage(texture, Bytes(padded), error)) << error;
  EXPECT_EQ(texture.pixels, std::vector<std::uint32_t>(16 * 16, 0x102030FFu));
}

// A chain of compressed text chunks is skipped unread: the picture behind it decodes, at once.
TEST(PictureLoadingTest, TextChunksBeforeThePixelsAreSkippedUnread) {
  const std::string png = rescue::testing::TextChainPng();
  ASSERT_LT(png.size(), 8u * 1024 * 1024);
  engine::Texture texture;
  std::string error;
  const double before = ThreadCpuSeconds();
  ASSERT_TRUE(engine::LoadImage(texture, Bytes(png), error)) << error;
  EXPECT_LT(ThreadCpuSeconds() - before, 2.0);
  EXPECT_EQ(texture.width, 64);
  EXPECT_EQ(texture.pixels.at(64 * 2 + 3), 0x0C0840FFu);  // x 3, y 2
}

// Each of these held the decoder for minutes before it was bounded; now each is refused with
// its reason after a fraction of a second of this thread's CPU time (2 s is a generous bound).
TEST(PictureLoadingTest, PicturesMadeToHoldTheDecoderAreRefusedAfterBoundedWork) {
  struct Case {
    const char* what;
    std::string bytes;
    engine::DecodeLimits limits;
    const char* reason;
  };
  engine::DecodeLimits noTime = engine::kPictureLimits;
  // With no budget, any CPU time spent is too much, so even an ordinary picture must stop; this
  // shows that both decoders look at the clock.
  noTime.cpuSeconds = 0;
  engine::DecodeLimits endlessScans = engine::kPictureLimits;
  // Far above the 65,000 scans in the file, so the scan limit cannot be what stops it and the 0.05
  // s budget has to.
  endlessScans.maxScans = 1000000;
  endlessScans.cpuSeconds = 0.05;
  const Case cases[] = {
      {"a progressive JPEG of 65,000 scans", rescue::testing::ScanBombJpeg(), engine::kPictureLimits,
       "the picture does not decode (more than 100 scans)"},
      {"a PNG that inflates to 7.8 GB", rescue::testing::InflateBombPng(), engine::kPictureLimits,
       "the picture does not decode (its compressed data goes on past the last row)"},
      {"the scans, with no limit on them but the CPU time", rescue::testing::ScanBombJpeg(), endlessScans,
       "the picture does not decode (decoding took more than 0.05 s of CPU time)"},
      {"a real JPEG with no CPU time to decode it", JpegOf(640, 480, 0x2060C0FF), noTime,
       "the picture does not decode (decoding took more than 0 s of CPU time)"},
      {"a real PNG with no CPU time to decode it", PngOf(640, 480, 0x2060C0FF), noTime,
       "the picture does not decode (decoding took more than 0 s of CPU time)"},
  };
  for (const Case& c : cases) {
    ASSERT_LT(c.bytes.size(), 8u * 1024 * 1024) << c.what << ": under the download cap, so a decoder sees it";
    engine::Texture texture;
    std::string error;
    const double before = ThreadCpuSeconds();
    EXPECT_FALSE(engine::LoadImage(texture, Bytes(c.bytes), error, nullptr, c.limits)) << c.what;
    const double spent = ThreadCpuSeconds() - before;
    // The whole message is compared, so a picture stopped by a different limit than the intended
    // one fails, even if it stopped quickly.
    EXPECT_EQ(error, c.reason) << c.what;
    EXPECT_LT(spent, 2.0) << c.what;
    EXPECT_TRUE(texture.pixels.empty()) << c.what;
  }
}

// Decodes share nothing: several threads at once each get their own picture or refusal, and each
// thread's CPU time is its own budget.
TEST(PictureLoadingTest, ThreadsDecodeSideBySide) {
  const auto jpeg = Bytes(JpegOf(320, 200, 0x2060C0FF));
  const auto png = Bytes(PngOf(200, 320, 0x11AA3380));
  const auto bomb = Bytes(rescue::testing::ScanBombJpeg(512, 5000));
  // The threads record what they saw here and the expectations run on the main thread afterwards.
  // The defaults match no expected value, so a decode that never succeeded, or a bomb that was
  // never refused, shows up.
  struct Outcome {
    int jpegWidth = 0, pngWidth = 0;
    std::string bombError;
  };
  // Sized once and never grown, so the pointers the threads hold stay valid. Each thread writes
  // only its own element, which needs no lock.
  std::vector<Outcome> outcomes(4);
  std::vector<std::thread> threads;
  for (Outcome& o : outcomes)
    threads.emplace_back([&, out = &o] {
      for (int round = 0; round < 3; ++round) {
        engine::Texture a, b, c;
        std::string error;
        if (engine::LoadImage(a, jpeg, error)) out->jpegWidth = a.width;
        if (engine::LoadImage(b, png, error)) out->pngWidth = b.width;
        if (!engine::LoadImage(c, bomb, error)) out->bombError = error;
      }
    });
  // Joining first makes the threads' writes visible and complete before they are read.
  for (std::thread& t : threads) t.join();
  for (const Outcome& o : outcomes) {
    EXPECT_EQ(o.jpegWidth, 320);
    EXPECT_EQ(o.pngWidth, 200);
    EXPECT_EQ(o.bombError, "the picture does not decode (more than 100 scans)");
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
  // The addresses are compared, not the contents: an equal copy of the pixels would fail.
  EXPECT_EQ(sprite->shownPixels(), &texture->pixels);
}

}  // namespace
