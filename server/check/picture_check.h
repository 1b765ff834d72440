#pragma once
// Whether a promotion picture would show in the game: a PNG or JPEG that decodes, at most
// kMaxPictureSide pixels on each side.
#include <optional>
#include <string>
#include <string_view>

namespace rescue::server {

inline constexpr int kMaxPictureSide = 2048;

struct PictureInfo {
  int width = 0;
  int height = 0;
  std::string format;  // "PNG" or "JPEG"
};

// The picture's size, or nullopt with `problem` saying why it would not show.
std::optional<PictureInfo> CheckPicture(std::string_view bytes, std::string& problem);

}  // namespace rescue::server
