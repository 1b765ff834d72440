/*
 * Builds PNG and JPEG bytes in a string without touching the disk. Pixels come from one colour or
 * from a seeded generator and go to stb's writer, whose callback appends the encoded bytes to the
 * caller's string. The header-only PNG is put together by hand, as it has no pixels to encode.
 */
#include "tests/support/test_pictures.h"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace rescue::testing {

namespace {

// stb may hand over one picture in several pieces, so this appends; `context` is the string the
// caller passed.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Takes bytes from the top down: 0x11223344 gives 11 22 33 44 with four channels, and 11 22 33
// with three, which drops the alpha.
std::vector<unsigned char> Filled(int width, int height, std::uint32_t rgba, int channels) {
  std::vector<unsigned char> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height * channels);
  for (int i = 0; i < width * height; ++i)
    for (int c = 0; c < channels; ++c) pixels.push_back(static_cast<unsigned char>(rgba >> (24 - 8 * c)));
  return pixels;
}

}  // namespace

std::string PngOf(int width, int height, std::uint32_t rgba) {
  const auto pixels = Filled(width, height, rgba, 4);
  std::string out;
  stbi_write_png_to_func(Append, &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

std::string NoisePng(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
  // The fixed seed gives the same noise on every run; the unsigned state wraps modulo 2^32.
  std::uint32_t state = 12345;
  for (auto& p : pixels) {
    state = state * 1664525u + 1013904223u;
    p = static_cast<unsigned char>(state >> 24);
  }
  std::string out;
  stbi_write_png_to_func(Append, &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

std::string NoiseJpeg(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
  std::uint32_t state = 67890;
  for (auto& p : pixels) {
    state = state * 1664525u + 1013904223u;
    p = static_cast<unsigned char>(state >> 24);
  }
  std::string out;
  stbi_write_jpg_to_func(Append, &out, width, height, 3, pixels.data(), 90);
  return out;
}

std::string JpegOf(int width, int height, std::uint32_t rgba) {
  const auto pixels = Filled(width, height, rgba, 3);
  std::string out;
  stbi_write_jpg_to_func(Append, &out, width, height, 3, pixels.data(), 95);
  return out;
}

std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  auto be32 = [](std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
  };
  std::string chunk = "IHDR";
  be32(chunk, width);
  be32(chunk, height);
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  chunk += std::string("\x08\x06\x00\x00\x00", 5);
  // The length counts the data only, 4 + 4 + 5 = 13 bytes, without the four of the type.
  be32(png, 13);
  png += chunk;
  // CRC-32 of the chunk's type and data.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : chunk) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  be32(png, crc ^ 0xFFFFFFFFu);
  return png;
}

}  // namespace rescue::testing
