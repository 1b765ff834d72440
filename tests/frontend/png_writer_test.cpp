// Screenshots as PNG: the chunks read back by a small reader of our own (CRCs, order, nothing
// after the end), the pixels by the game's own PNG decoder and compared byte for byte with the
// picture that was written; and a real screen's picture is small.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/render/png_decoding.h"
#include "frontend/png_writer.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Bit by bit, so that it shares nothing with the writer's table.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t n) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

struct Chunk {
  std::string type;
  Bytes body;
};

// The chunks after the signature; every CRC is checked and nothing may follow IEND.
std::vector<Chunk> ReadChunks(const Bytes& png) {
  static const Bytes kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<Chunk> chunks;
  if (png.size() < 8 || !std::equal(kSignature.begin(), kSignature.end(), png.begin())) {
    ADD_FAILURE() << "no PNG signature";
    return chunks;
  }
  std::size_t at = 8;
  while (at < png.size()) {
    if (png.size() - at < 12) {
      ADD_FAILURE() << "truncated chunk at byte " << at;
      return chunks;
    }
    const std::uint32_t length = Be32(&png[at]);
    if (png.size() - at - 12 < length) {
      ADD_FAILURE() << "chunk at byte " << at << " runs past the end";
      return chunks;
    }
    Chunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)};
    EXPECT_EQ(Be32(&png[at + 8 + length]), Crc32(&png[at + 4], length + 4)) << "CRC of " << chunk.type;
    at += 12 + length;
    chunks.push_back(std::move(chunk));
    if (chunks.back().type == "IEND") {
      EXPECT_EQ(at, png.size()) << "bytes after IEND";
      break;
    }
  }
  return chunks;
}

struct Decoded {
  int width = 0, height = 0;
  Bytes rgba;
};

// The file's chunks are checked here (CRCs, IHDR first, nothing after IEND); the pixels come from
// the decoder that reads the game's downloaded pictures, whose 0xRRGGBBAA words are turned back
// into bytes.
Decoded ReadPng(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  const Bytes png{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  Decoded d;
  const std::vector<Chunk> chunks = ReadChunks(png);
  if (chunks.empty() || chunks.front().type != "IHDR" || chunks.front().body.size() != 13) {
    ADD_FAILURE() << "the first chunk is not a proper IHDR";
    return d;
  }
  EXPECT_EQ(chunks.back().type, "IEND");
  const Bytes& h = chunks.front().body;
  EXPECT_EQ(h[8], 8) << "bit depth";
  EXPECT_EQ(h[9], 6) << "colour type (RGBA)";
  EXPECT_EQ(h[12], 0) << "interlace";

  std::vector<std::uint32_t> pixels;
  std::string error;
  const engine::DecodeLimits limits{4096, 100, 10.0};
  if (!engine::DecodePng(png, limits, d.width, d.height, pixels, error)) {
    ADD_FAILURE() << "the decoder refuses the file: " << error;
    return d;
  }
  d.rgba.reserve(pixels.size() * 4);
  for (std::uint32_t p : pixels)
    for (int shift = 24; shift >= 0; shift -= 8) d.rgba.push_back(static_cast<std::uint8_t>(p >> shift));
  return d;
}

Bytes Picture(int width, int height) {
  Bytes rgba(static_cast<std::size_t>(width) * height * 4);
  // No period that a misplaced row or block could hide behind.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 31 + i / 997 + (i >> 16));
  return rgba;
}

class PngTest : public rescue::testing::EngineTest {
 protected:
  PngTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised names hold slashes; one flat folder per test keeps parallel runs apart.
    std::string name = std::string("png_") + info->test_suite_name() + "_" + info->name();
    for (char& ch : name)
      if (ch == '/') ch = '_';
    dir = fs::path(::testing::TempDir()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~PngTest() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  fs::path dir;
};

struct SizeCase {
  const char* what;
  int width, height;
};

class PngRoundTrip : public PngTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PngRoundTrip, ReadsBackTheSamePixels) {
  const auto [what, width, height] = GetParam();
  const Bytes rgba = Picture(width, height);
  const fs::path path = dir / "shot.png";
  ASSERT_TRUE(frontend::WritePng(path.string(), width, height, rgba));

  const Decoded d = ReadPng(path);
  EXPECT_EQ(d.width, width);
  EXPECT_EQ(d.height, height);
  ASSERT_EQ(d.rgba.size(), rgba.size());
  for (std::size_t i = 0; i < rgba.size(); ++i)
    ASSERT_EQ(d.rgba[i], rgba[i]) << "byte " << i << " (pixel " << i / 4 << ")";
}

// Sizes whose rows are no multiple of anything the encoder works in, and a full screen.
INSTANTIATE_TEST_SUITE_P(Frontend, PngRoundTrip,
                         ::testing::Values(SizeCase{"one_pixel", 1, 1}, SizeCase{"small", 3, 2},
                                           SizeCase{"odd_sides", 333, 77}, SizeCase{"tall", 2, 1000},
                                           SizeCase{"wide", 1000, 3}, SizeCase{"square", 300, 300},
                                           SizeCase{"screen", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PngTest, OverwritesALargerFileCompletely) {
  const fs::path path = dir / "shot.png";
  ASSERT_TRUE(frontend::WritePng(path.string(), 200, 200, Picture(200, 200)));
  ASSERT_TRUE(frontend::WritePng(path.string(), 2, 2, Picture(2, 2)));
  const Decoded d = ReadPng(path);  // fails on leftovers after IEND
  EXPECT_EQ(d.width, 2);
  EXPECT_EQ(d.rgba, Picture(2, 2));
}

struct BadCase {
  const char* what;
  int width, height;
  std::size_t bytes;
};

class PngRefuses : public PngTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PngRefuses, WrongPictureSizeWritesNothing) {
  const BadCase& c = GetParam();
  const fs::path path = dir / "shot.png";
  EXPECT_FALSE(frontend::WritePng(path.string(), c.width, c.height, Bytes(c.bytes, 0x7F)));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(LogHas("Screenshot not written"));
}

INSTANTIATE_TEST_SUITE_P(Frontend, PngRefuses,
                         ::testing::Values(BadCase{"too_few_bytes", 4, 4, 63}, BadCase{"too_many_bytes", 4, 4, 65},
                                           BadCase{"zero_width", 0, 4, 0}, BadCase{"negative_height", 4, -1, 0},
                                           BadCase{"negative_both", -2, -2, 16}),
                         [](const auto& info) { return std::string(info.param.what); });

// The reason reaches the caller and the line: the write and the closing are both checked, and
// a full device shows only at the closing of a file this small.
TEST_F(PngTest, AFileThatCannotBeWrittenSaysWhy) {
  struct Case {
    fs::path path;
    std::string problem;
  } cases[] = {{dir, "Is a directory"},
               {dir / "no_such_folder" / "shot.png", "No such file or directory"},
               {"/dev/full", "No space left on device"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const frontend::FileWrite written = frontend::WritePng(c.path.string(), 2, 2, Picture(2, 2));
    EXPECT_FALSE(written);
    EXPECT_EQ(written.problem, c.problem);
    EXPECT_TRUE(LogHas("Screenshot not written to " + c.path.string() + ": " + c.problem));
  }
}

TEST_F(PngTest, UnwritablePathFailsWithALogLine) {
  const fs::path path = dir / "no_such_folder" / "shot.png";
  EXPECT_FALSE(frontend::WritePng(path.string(), 2, 2, Picture(2, 2)));
  EXPECT_TRUE(LogHas("Screenshot not written to " + path.string()));
}

}  // namespace
