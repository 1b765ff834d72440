#pragma once
// Real picture files for the cross-promotion tests, written in memory by stb_image_write: a PNG
// or JPEG of one colour, and a PNG or JPEG of noise (which does not compress, for size limits,
// and keeps a decoder busy).
#include <cstdint>
#include <string>

namespace rescue::testing {

// `rgba` is 0xRRGGBBAA.
std::string PngOf(int width, int height, std::uint32_t rgba);
std::string NoisePng(int width, int height);
std::string NoiseJpeg(int width, int height);
// JPEG has no alpha: the colour's alpha byte is ignored.
std::string JpegOf(int width, int height, std::uint32_t rgba);
// A PNG signature and header announcing `width` x `height`, with nothing after it: enough for a
// reader that sizes the picture before it decodes.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height);

}  // namespace rescue::testing
