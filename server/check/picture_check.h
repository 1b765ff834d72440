#pragma once
// Whether a promotion picture would show in the game, decided by the engine's picture loader
// (engine/render/picture_loading.h) that the game decodes downloads with, and why not in a
// maker's words.
#include <optional>
#include <string>
#include <string_view>

namespace rescue::server {

struct PictureInfo {
  int width = 0;
  int height = 0;
  std::string format;  // "PNG" or "JPEG"
};

// "PNG" or "JPEG" by the file's first bytes, or empty for neither; nothing is decoded.
std::string PictureFormat(std::string_view bytes);

// The picture's size, or nullopt with `problem` saying why it would not show. It is decoded the
// way the game decodes, within the game's limits (engine::kPictureLimits).
std::optional<PictureInfo> CheckPicture(std::string_view bytes, std::string& problem);

}  // namespace rescue::server
