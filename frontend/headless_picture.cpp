#include "frontend/headless_picture.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/app/log.h"
#include "frontend/canvas_space.h"
#include "frontend/city_layer.h"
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

// SDL writes the BMP into memory, and the file is written whole from there, so that a write
// that fails says why as a PNG's does.
FileWrite WriteBmp(const std::string& path, const Picture& picture) {
  FileWrite written{false, "the picture has the wrong size"};
  std::vector<std::uint8_t> copy = picture.rgba;
  if (picture.width > 0 && picture.height > 0 && copy.size() == static_cast<std::size_t>(picture.width) * picture.height * 4) {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        copy.data(), picture.width, picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32));
    // Room for the pixels and the largest header SDL writes.
    std::vector<std::uint8_t> bmp(copy.size() + 1024);
    SDL_RWops* memory = surface ? SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size())) : nullptr;
    if (memory && SDL_SaveBMP_RW(surface.get(), memory, 0) == 0) {
      bmp.resize(static_cast<std::size_t>(SDL_RWtell(memory)));
      written = WriteWholeFile(path, bmp);
    } else {
      written.problem = SDL_GetError();
    }
    if (memory) SDL_RWclose(memory);
  }
  if (!written) engine::Log::Warning("Screenshot not written to " + path + ": " + written.problem);
  return written;
}

}  // namespace

std::uint32_t Picture::RgbAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return (std::uint32_t{rgba[i]} << 16) | (std::uint32_t{rgba[i + 1]} << 8) | rgba[i + 2];
}

struct HeadlessPainter::Impl {
  int width = 1, height = 1;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
  // The caches hold textures of the renderer: declared after it, so they go first.
  std::unique_ptr<TextCache> texts;
  std::unique_ptr<PictureTextures> pictures;
  std::unique_ptr<CityLayer> city;
};

HeadlessPainter::HeadlessPainter(int width, int height, bool cityLayer) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.width = std::max(width, 1);
  s.height = std::max(height, 1);
  // ARGB8888: the format SDL's software drawing has its fast paths for.
  s.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s.surface) {
    engine::Log::Warning(std::string("No picture: ") + SDL_GetError());
    return;
  }
  // Outlines through the renderer's own line drawing, which clips a line to the picture first:
  // the default plots every point of a long road's edge, seen or not.
  SDL_SetHint(SDL_HINT_RENDER_LINE_METHOD, "2");
  s.renderer.reset(SDL_CreateSoftwareRenderer(s.surface.get()));
  if (!s.renderer) {
    engine::Log::Warning(std::string("No picture: no software renderer: ") + SDL_GetError());
    return;
  }
  SDL_SetRenderDrawBlendMode(s.renderer.get(), SDL_BLENDMODE_BLEND);
  s.texts = std::make_unique<TextCache>(s.renderer.get(), kRegularFont, kBoldFont);
  s.pictures = std::make_unique<PictureTextures>(s.renderer.get());
  if (cityLayer) s.city = std::make_unique<CityLayer>(s.renderer.get());
}

HeadlessPainter::~HeadlessPainter() {
  impl_->texts.reset();
  impl_->pictures.reset();
  impl_->city.reset();
}

bool HeadlessPainter::ok() const { return impl_->renderer != nullptr; }

bool HeadlessPainter::Paint(engine::Engine& engine) {
  if (!ok()) return false;
  Impl& s = *impl_;
  SDL_Renderer* r = s.renderer.get();
  engine.gui().screenWidth = s.width;
  engine.gui().screenHeight = s.height;
  UiPainter ui(r, *s.texts, *s.pictures);
  // No pointer and no mouse in use: the driving pads show as on a desktop driven by keys.
  const PadFade keysDrive;
  const std::vector<UiDraw> plan = ui.PlanCanvases(CollectUi(engine), CanvasSpace(s.width, s.height), nullptr, nullptr, &keysDrive);
  const SDL_Rect screen{0, 0, s.width, s.height};
  PaintWorldUnder(r, plan, screen, [&] { WorldPainter(r, *s.texts, s.city.get()).Paint(engine, s.width, s.height); });
  ui.PaintPlan(plan, screen);
  ui.PaintGuiLabels(engine.gui());
  ui.PaintNotice(CanvasSpace(s.width, s.height));
  SDL_RenderPresent(r);  // every queued drawing lands in the surface before a cache lets go
  s.texts->EndFrame();
  s.pictures->EndFrame();
  return true;
}

Picture HeadlessPainter::Read() const {
  const Impl& s = *impl_;
  Picture picture;
  if (!s.surface) return picture;
  picture.width = s.width;
  picture.height = s.height;
  picture.rgba.resize(static_cast<std::size_t>(s.width) * s.height * 4);
  for (int y = 0; y < s.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.surface->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * s.surface->pitch);
    std::uint8_t* out = picture.rgba.data() + static_cast<std::size_t>(y) * s.width * 4;
    for (int x = 0; x < s.width; ++x) {
      const std::uint32_t argb = row[x];
      out[4 * x] = static_cast<std::uint8_t>(argb >> 16);
      out[4 * x + 1] = static_cast<std::uint8_t>(argb >> 8);
      out[4 * x + 2] = static_cast<std::uint8_t>(argb);
      out[4 * x + 3] = 255;  // what a screen shows is opaque
    }
  }
  return picture;
}

std::optional<Picture> PaintHeadless(engine::Engine& engine, int width, int height) {
  HeadlessPainter painter(width, height);
  if (!painter.Paint(engine)) return std::nullopt;
  return painter.Read();
}

FileWrite SavePicture(const Picture& picture, const std::string& path) {
  const FileWrite written = EndsWithPng(path) ? WritePng(path, picture.width, picture.height, picture.rgba)
                                              : WriteBmp(path, picture);
  if (written) engine::Log::Info("Screenshot written to " + path);
  return written;
}

}  // namespace frontend
