#include "server/check/picture_check.h"

#include <cstdint>
#include <vector>

#include "engine/render/picture_loading.h"

namespace rescue::server {

namespace {

bool StartsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

}  // namespace

std::optional<PictureInfo> CheckPicture(std::string_view bytes, std::string& problem) {
  PictureInfo info;
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) {
    info.format = "PNG";
  } else if (StartsWith(bytes, "\xff\xd8\xff")) {
    info.format = "JPEG";
  } else {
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
  if (announced.width > side || announced.height > side) {
    problem = "is " + std::to_string(announced.width) + "x" + std::to_string(announced.height) + ", over the limit of " +
              std::to_string(side) + "x" + std::to_string(side);
  } else {
    problem = "is a " + info.format + " picture that does not decode (" + error + ")";
  }
  return std::nullopt;
}

}  // namespace rescue::server
