// rescue-picture-gen: draws the demo cross-promotion pictures.
//   rescue-picture-gen DIR           writes DIR/Icons/<package>.png and DIR/Interstitials/<package>.jpg
//   rescue-picture-gen --verify DIR  exits 1 unless the files in DIR are exactly what it would write
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "tools/picture_gen/apps.h"

namespace {

using namespace rescue::tools;

// The image writer may deliver its output in several pieces, so each call appends to the string
// that Png or Jpeg passed as `context`.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::string Png(const Canvas& c) {
  std::string out;
  const std::vector<std::uint8_t> px = c.Pixels();
  // Pixels packs its rows without padding, hence 3 channels and a stride of width * 3.
  stbi_write_png_to_func(Append, &out, c.width(), c.height(), 3, px.data(), c.width() * 3);
  return out;
}

std::string Jpeg(const Canvas& c) {
  std::string out;
  const std::vector<std::uint8_t> px = c.Pixels();
  // The quality of 90 shapes the bytes, so changing it makes --verify report JPEG files written
  // before.
  stbi_write_jpg_to_func(Append, &out, c.width(), c.height(), 3, px.data(), 90);
  return out;
}

}  // namespace

// Returns 0 on success, 1 when a file differs or cannot be written, and 2 for wrong arguments.
int main(int argc, char** argv) {
  const bool verify = argc == 3 && std::string(argv[1]) == "--verify";
  if (argc != 2 && !verify) {
    std::cerr << "usage: rescue-picture-gen [--verify] DIR\n";
    return 2;
  }
  // The directory is the last argument in both forms of the call.
  const std::filesystem::path dir = argv[argc - 1];
  int differ = 0;
  for (const DemoApp& app : DemoApps()) {
    // Both pictures are encoded in memory first, so writing and verifying work from the same
    // bytes.
    const std::pair<std::filesystem::path, std::string> files[] = {
        {dir / "Icons" / (app.package + ".png"), Png(DrawIcon(app))},
        {dir / "Interstitials" / (app.package + ".jpg"), Jpeg(DrawInterstitial(app))},
    };
    for (const auto& [path, bytes] : files) {
      if (verify) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream have;
        have << in.rdbuf();
        // A file that could not be opened leaves `in` failed and counts as different. The loop
        // carries on, so one run names every differing file.
        if (!in || have.str() != bytes) {
          std::cerr << path.string() << " differs from what rescue-picture-gen draws\n";
          ++differ;
        }
        continue;
      }
      std::filesystem::create_directories(path.parent_path());
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // Writing, by contrast, stops at the first failure; files already written stay in place.
      if (!out) {
        std::cerr << "cannot write " << path.string() << "\n";
        return 1;
      }
      std::cout << "wrote " << path.string() << " (" << bytes.size() << " bytes)\n";
    }
  }
  return differ ? 1 : 0;
}
