#pragma once
// The panel toolkit: rect transforms on a reference canvas of 1280 x 720 (scaled to the window),
// images, texts and buttons. These are plain components; the window front end draws them and
// turns mouse presses into Button::Press.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render.h"

namespace engine {

enum class TextAnchorKind { Left, Center, Right };

constexpr float kCanvasWidth = 1280;
constexpr float kCanvasHeight = 720;

// A picture by name; the front end draws it as a coloured, labelled panel (or from `pixels`, or
// from `texture`'s pixels when it has no pixels of its own: a downloaded picture, shared).
struct Sprite {
  std::string name;
  Color color = Color::White();
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // RGBA, optional
  std::shared_ptr<Texture> texture;   // optional
  // The pixels drawn for this sprite: its own, else its texture's; null when neither has any.
  const std::vector<std::uint32_t>* shownPixels() const {
    if (!pixels.empty()) return &pixels;
    if (texture && !texture->pixels.empty()) return &texture->pixels;
    return nullptr;
  }
};

class Canvas;

// Places a UI element: `anchor` is a point of the parent's rect (0..1 each way, 0,0 top left),
// `anchoredPosition` an offset from it in canvas units, `size` the element's size; the element's
// centre sits there.
//
// The laid-out rect is kept between calls while nothing it is worked out from changes: this
// element's fields and those of the elements it sits on (compared on every call, so plain field
// writes need no notice), which elements carry rects and canvases (any RectTransform or Canvas
// made or destroyed, or one found under it waiting for destruction, starts afresh) and the
// banner band.
class RectTransform : public Component {
 public:
  RectTransform();
  ~RectTransform() override;
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;

  Vec2 anchor{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 size{100, 40};
  Vec2 scale{1, 1};
  // Covers the parent's rect (centred, scaled, offset by `anchoredPosition`) whatever `size`
  // says: a screen on a canvas that the ad banner has narrowed.
  bool fillsParent = false;
  Rect CanvasRect() const;  // in canvas units, origin top left
  // How much smaller than its own size the element shows: below 1 only on a screen that a tall
  // ad banner shrinks (banner_band.h). Texts scale their letters by it.
  float LayoutScale() const;
  // True when this element or one it sits on is shrunk to scale 0 on an axis: nothing of it
  // shows and nothing of it catches the pointer (a panel hidden by shrinking takes its content).
  bool collapsed() const;
  // CanvasRect worked out afresh from every element up to the canvas, keeping nothing: what
  // CanvasRect must always equal (checks read it).
  Rect FreshCanvasRect() const;

 private:
  // What a kept layout was worked out from, and what it came to.
  struct Fields {
    Vec2 anchor, anchoredPosition, size, scale;
  };
  struct Kept {
    std::uint64_t structure = 0;  // the UI structure and banner band it was worked out in
    std::uint64_t band = 0;
    const RectTransform* parent = nullptr;  // the element it sits on, if any
    const Canvas* canvas = nullptr;         // with no element under it, the Canvas on its object
    Fields fields{};
    bool fillsParent = false;
    std::uint64_t parentStamp = 0;
    std::uint64_t stamp = 0;  // changes whenever the result is worked out again
    Rect laidOut{};
    bool onCanvas = false;
    Rect canvasRect{};
    float layoutScale = 1;
  };
  // The kept layout, worked out again first if anything it depends on changed.
  const Kept& Layout() const;
  // The rect as laid out, before a tall banner's shrinking; `onCanvas` tells whether it sits on
  // a root canvas (the only screens the banner moves).
  Rect LaidOut(bool& onCanvas) const;
  // The same arithmetic on a given parent rect.
  Rect PlaceIn(const Rect& parent) const;

  mutable Kept kept_;
};

// Root of a UI tree; sortOrder decides which canvas paints on top. A root canvas covers the
// reference canvas less the ad banner's band (banner_band.h), whatever its own rect says.
class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int sortOrder = 0;
};

class Image : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Sprite> overrideSprite;  // drawn instead of `sprite` when set
  Color color = Color::White();
  const std::shared_ptr<Sprite>& shownSprite() const { return overrideSprite ? overrideSprite : sprite; }
};

class Text : public Component {
 public:
  std::string text;
  int fontSize = 28;
  Color color = Color::White();
  TextAnchorKind alignment = TextAnchorKind::Center;
};

class Button : public Component {
 public:
  bool interactable = true;
  // Runs every listener, in order; does nothing (and says so) when not interactable or inactive.
  // Returns whether it reacted.
  bool Press();
  void AddListener(std::function<void()> fn) { onClick_.push_back(std::move(fn)); }
  void RemoveAllListeners() { onClick_.clear(); }
  std::size_t listenerCount() const { return onClick_.size(); }

 private:
  std::vector<std::function<void()>> onClick_;
};

// Sets a virtual input axis while held (the on-screen driving controls).
class HoldButton : public Component {
 public:
  std::string axis = "Vertical";
  float value = 1;
  void SetHeld(bool held);
  bool held() const { return held_; }
  void OnDisable() override;

 private:
  bool held_ = false;
};

}  // namespace engine
