// What a promotion picture costs to decode into a texture: an icon (PNG, 128 x 128) and an
// interstitial picture (JPEG, 1040 x 560), the sizes the house ads use; and what the two hostile
// pictures of the tests cost before they are refused (a progressive JPEG of 65,000 scans, a PNG
// whose data inflates to 7.8 GB), which the decoders' bounds keep near the cost of a real one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/picture_loading.h"
#include "tests/support/hostile_pictures.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// A gradient with a checker, so the encoders have real work (not one flat colour).
std::vector<std::uint8_t> Picture(int width, int height, bool jpeg) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
      const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
      p[0] = static_cast<unsigned char>((x * 255 / width) >> (dark ? 1 : 0));
      p[1] = static_cast<unsigned char>((y * 255 / height) >> (dark ? 1 : 0));
      p[2] = static_cast<unsigned char>(128 >> (dark ? 1 : 0));
    }
  std::vector<std::uint8_t> out;
  if (jpeg)
    stbi_write_jpg_to_func(Append, &out, width, height, 3, pixels.data(), 90);
  else
    stbi_write_png_to_func(Append, &out, width, height, 3, pixels.data(), width * 3);
  return out;
}

void Decode(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  std::string error;
  for (auto _ : state) {
    engine::Texture texture;
    if (!engine::LoadImage(texture, bytes, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(texture.pixels.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

void BM_DecodeIconPng(benchmark::State& state) {
  static const auto bytes = Picture(128, 128, false);
  Decode(state, bytes);
}
BENCHMARK(BM_DecodeIconPng);

void BM_DecodeInterstitialJpeg(benchmark::State& state) {
  static const auto bytes = Picture(1040, 560, true);
  Decode(state, bytes);
}
BENCHMARK(BM_DecodeInterstitialJpeg);

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The refusal is the expected outcome; a bomb that decodes is the error.
void Refuse(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  std::string error;
  for (auto _ : state) {
    engine::Texture texture;
    if (engine::LoadImage(texture, bytes, error)) state.SkipWithError("the hostile picture was decoded");
    benchmark::DoNotOptimize(error.data());
  }
  state.SetLabel(error);
}

void BM_RefuseScanBombJpeg(benchmark::State& state) {
  static const auto bytes = Bytes(rescue::testing::ScanBombJpeg());
  Refuse(state, bytes);
}
BENCHMARK(BM_RefuseScanBombJpeg)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_RefuseInflateBombPng(benchmark::State& state) {
  static const auto bytes = Bytes(rescue::testing::InflateBombPng());
  Refuse(state, bytes);
}
BENCHMARK(BM_RefuseInflateBombPng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
