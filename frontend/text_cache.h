#pragma once
// Fonts by pixel size, and rendered texts kept as textures. A text is rendered once in white and
// coloured when drawn (colour modulation gives the same pixels), so a fading or recoloured text
// costs no new texture. Entries not drawn for a while are dropped, so that a countdown that
// changes every frame does not pile textures up. A text drawn in a colour other than white is
// also kept in that colour (a few colours per text), since the software renderer copies a
// coloured text several times slower than a plain one.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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
  // The part of the texture that holds any ink; the rest is clear, and copying it changes no
  // pixel (a wrapped text is as wide as its wrap width).
  SDL_Rect ink{0, 0, 0, 0};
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
  void Draw(const RenderedText& text, float x, float y, SDL_Color color);
  // What draws `text` in `color` when copied whole at its own size with `modulation` set on it:
  // the text kept in that colour (modulation white), or the white text modulated by `color`.
  // Valid until the next EndFrame.
  struct InkedText {
    SDL_Texture* texture = nullptr;
    SDL_Color modulation{255, 255, 255, 255};
  };
  InkedText Inked(const RenderedText& text, SDL_Color color);
  void EndFrame();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Ink {
    SDL_Color color{};
    SDL_Texture* texture = nullptr;
  };
  struct Entry {
    RenderedText rendered;
    SDL_Surface* pixels = nullptr;  // the white text, kept to colour it
    std::vector<Ink> inks;
    std::uint64_t lastUsed = 0;
  };
  static void Release(Entry& e);
  TTF_Font* Font(int pixelSize, bool bold);
  SDL_Surface* Render(const TextRequest& r, int pixelSize);

  SDL_Renderer* renderer_;
  std::string regularPath_, boldPath_;
  bool available_ = false;
  bool ttfStarted_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<SDL_Texture*, Entry*> byTexture_;  // the entry a rendered text came from
  std::uint64_t frame_ = 0;
};

}  // namespace frontend
