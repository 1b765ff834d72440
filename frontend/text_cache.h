#pragma once
// Fonts by pixel size, and rendered texts kept as textures. A text is rendered once in white and
// coloured when drawn (colour modulation gives the same pixels), so a fading or recoloured text
// costs no new texture. Entries not drawn for a while are dropped, so that a countdown that
// changes every frame does not pile textures up.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace frontend {

enum class HAlign { Left, Center, Right };

struct TextRequest {
  std::string text;
  int pixelSize = 16;
  bool bold = false;
  int wrapWidth = 0;   // pixels; 0 wraps only at line breaks
  int fitHeight = 0;   // pixels; when > 0 the size shrinks (down to half) until the text fits
  HAlign align = HAlign::Center;  // of the lines of a wrapped text against each other
};

struct RenderedText {
  SDL_Texture* texture = nullptr;  // owned by the cache; valid until its EndFrame drops it
  int width = 0, height = 0;
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::string regularFontPath, std::string boldFontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False when no font could be opened: texts are then not drawn (logged once).
  bool available() const { return available_; }
  std::optional<RenderedText> Get(const TextRequest& request);
  // Draws a rendered text with its top left at (x, y).
  void Draw(const RenderedText& text, float x, float y, SDL_Color color) const;
  void EndFrame();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    RenderedText rendered;
    std::uint64_t lastUsed = 0;
  };
  TTF_Font* Font(int pixelSize, bool bold);
  SDL_Surface* Render(const TextRequest& r, int pixelSize);

  SDL_Renderer* renderer_;
  std::string regularPath_, boldPath_;
  bool available_ = false;
  bool ttfStarted_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace frontend
