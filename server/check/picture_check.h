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

// The picture's size, or nullopt with `problem` saying why it would not show.
std::optional<PictureInfo> CheckPicture(std::string_view bytes, std::string& problem);

}  // namespace rescue::server
