/*
 * Tells a picture's format from its first bytes, then lets the engine's loader decide whether it
 * decodes. On failure, the size the loader announced or its error text is turned into a reason
 * that fits after the file's name.
 */
#include "server/check/picture_check.h"

#include <cstdint>
#include <vector>

#include "engine/render/picture_loading.h"

namespace rescue::server {

namespace {

// substr stops at the end of the data, so bytes shorter than the magic simply compare unequal.
bool StartsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

}  // namespace

std::string PictureFormat(std::string_view bytes) {
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) return "PNG";
  if (StartsWith(bytes, "\xff\xd8\xff")) return "JPEG";
  return "";
}

std::optional<PictureInfo> CheckPicture(std::string_view bytes, std::string& problem) {
  PictureInfo info;
  info.format = PictureFormat(bytes);
  if (info.format.empty()) {
    problem = bytes.empty() ? "is empty" : "is neither a PNG nor a JPEG picture";
    return std::nullopt;
  }
  engine::Texture texture;
  const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  std::string error;
  engine::AnnouncedSize announced;
  if (engine::LoadImage(texture, data, error, &announced)) {
    info.width = texture.width;
    info.height = texture.height;
    return info;
  }
  const int side = engine::kMaxPictureSide;
  // One side over the limit is enough; a side equal to it passes.
  if (announced.width > side || announced.height > side) {
    problem = "is " + std::to_string(announced.width) + "x" + std::to_string(announced.height) + ", over the limit of " +
              std::to_string(side) + "x" + std::to_string(side);
  } else {
    // The engine's reason without its own "the picture does not decode (...)" around it.
    constexpr std::string_view kEngineSays = "the picture does not decode (";
    std::string why = error;
    // "the picture does not decode (bad header)" becomes "bad header": 40 characters less the 29
    // of the prefix and 1 for the closing bracket. Any other text stays whole.
    if (why.rfind(kEngineSays, 0) == 0 && why.back() == ')') why = why.substr(kEngineSays.size(), why.size() - kEngineSays.size() - 1);
    problem = "is a " + info.format + " picture that does not decode (" + why + ")";
  }
  return std::nullopt;
}

}  // namespace rescue::server
