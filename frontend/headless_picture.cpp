#include "frontend/headless_picture.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/app/log.h"
#include "frontend/canvas_space.h"
#include "frontend/picture_textures.h"
#include "frontend/png_writer.h"
#include "frontend/text_cache.h"
#include "frontend/ui_painter.h"
#include "frontend/ui_tree.h"
#include "frontend/world_painter.h"

namespace frontend {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

bool EndsWithPng(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".png";
}

}  // namespace

std::uint32_t Picture::RgbAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return (std::uint32_t{rgba[i]} << 16) | (std::uint32_t{rgba[i + 1]} << 8) | rgba[i + 2];
}

std::optional<Picture> PaintHeadless(engine::Engine& engine, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    engine::Log::Warning(std::string("No picture: ") + SDL_GetError());
    return std::nullopt;
  }
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) {
    engine::Log::Warning(std::string("No picture: no software renderer: ") + SDL_GetError());
    return std::nullopt;
  }
  SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
  {
    // The caches hold textures of this renderer: they go before it.
    TextCache texts(renderer.get(), kRegularFont, kBoldFont);
    PictureTextures pictures(renderer.get());
    engine.gui().screenWidth = width;
    engine.gui().screenHeight = height;
    WorldPainter(renderer.get(), texts).Paint(engine, width, height);
    UiPainter ui(renderer.get(), texts, pictures);
    // No pointer and no mouse in use: the driving pads show as on a desktop driven by keys.
    const PadFade keysDrive;
    ui.PaintCanvases(CollectUi(engine), CanvasSpace(width, height), nullptr, nullptr, &keysDrive);
    ui.PaintGuiLabels(engine.gui());
    SDL_RenderPresent(renderer.get());
  }
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    std::copy(row, row + static_cast<std::ptrdiff_t>(width) * 4, picture.rgba.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
  }
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  return picture;
}

bool SavePicture(const Picture& picture, const std::string& path) {
  bool ok = false;
  if (EndsWithPng(path)) {
    ok = WritePng(path, picture.width, picture.height, picture.rgba);
  } else {
    std::vector<std::uint8_t> copy = picture.rgba;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), picture.width, picture.height, 32,
                                                              picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    ok = surface && SDL_SaveBMP(surface, path.c_str()) == 0;
    if (surface) SDL_FreeSurface(surface);
  }
  if (ok) {
    engine::Log::Info("Screenshot written to " + path);
  } else {
    engine::Log::Warning("Screenshot not written to " + path);
  }
  return ok;
}

}  // namespace frontend
