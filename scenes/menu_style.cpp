/*
 * Builds the menus' elements under a given parent: the engine's UI builder makes a plain panel,
 * text or button, and the code here then sets its colour, font or rounded sprite. Larger pieces
 * are put together from smaller ones, so a dialogue is a dimming panel holding a card and a
 * caption, and a cash badge is an emblem beside a caption. The functions keep no state; the scene
 * owns what they make, and callers get references for further wiring. Children made later paint
 * over earlier ones, so the order of calls within a parent matters.
 */
#include "scenes/menu_style.h"

#include "engine/ui/ui_builder.h"
#include "menus/blink_effect.h"
#include "scenes/ui_art.h"

namespace rescue::scenes::menu {

namespace {
// The corner sprite is made for the exact size of the element, so the radius stays the same on
// small and large buttons.
constexpr float kButtonRadius = 14;
constexpr float kBoxRadius = 22;
constexpr Color kDim{0, 0, 0, 0.62f};
}  // namespace

// The title caption is made even for an empty title. Visibility is set on the root, so whatever
// callers add later shows and hides with it.
GameObject& Screen(GameObject& parent, std::string name, std::string title, bool active) {
  GameObject& screen = engine::UiPanel(parent, std::move(name), kMid, {}, kFullScreen, kScreen);
  engine::UiPanel(screen, "titleBar", kTop, {0, 45}, {engine::kCanvasWidth, 90}, {0.06f, 0.08f, 0.12f, 1});
  Caption(screen, "title", std::move(title), kTop, {0, 45}, {800, 60}, 40, kGoldInk);
  screen.SetActive(active);
  return screen;
}

// Callers fill the returned box and reach the dialogue itself through `box.parent()`; an extra
// layer between the two would break that.
GameObject& Dialog(GameObject& parent, std::string name, std::string title, Vec2 size) {
  GameObject& dim = engine::UiPanel(parent, std::move(name), kMid, {}, kFullScreen, kDim);
  GameObject& box = Card(dim, "box", kMid, {}, size, kBox);
  // Leaves 20 on either side: a box 560 wide gets a title 520 wide.
  Caption(box, "title", std::move(title), kTop, {0, 40}, {size.x - 40, 50}, 32, kGoldInk);
  dim.SetActive(false);
  return box;
}

GameObject& Card(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, Color color) {
  GameObject& card = engine::UiPanel(parent, std::move(name), anchor, pos, size, color);
  card.GetComponent<engine::Image>()->sprite = art::Face(size, kBoxRadius);
  return card;
}

engine::Text& Caption(GameObject& parent, std::string name, std::string text, Vec2 anchor, Vec2 pos, Vec2 size,
                      int fontSize, Color color) {
  engine::Text& t = engine::UiText(parent, std::move(name), std::move(text), anchor, pos, size, fontSize);
  t.color = color;
  return t;
}

// The button's object must carry an Image, which is used unchecked; the "Text" child is optional,
// and without it the font is left alone.
engine::Button& MenuButton(GameObject& parent, std::string name, std::string label, Vec2 anchor, Vec2 pos, Vec2 size,
                           Color color, std::function<void()> onClick) {
  engine::Button& button = engine::UiButton(parent, std::move(name), std::move(label), anchor, pos, size, std::move(onClick));
  auto* image = button.gameObject().GetComponent<engine::Image>();
  image->sprite = art::Face(size, kButtonRadius);
  image->color = color;
  if (auto* caption = button.gameObject().FindChild("Text"))
    if (auto* text = caption->GetComponent<engine::Text>()) text->fontSize = size.y >= 70 ? 30 : 24;
  return button;
}

engine::Text& CashBadge(GameObject& parent, std::string textName, Vec2 anchor, Vec2 pos, int fontSize) {
  // The coin and the text share this height: font 30 gives 44. The coin then spans -102 to -58
  // around `pos.x` and the text -45 to 125.
  const float h = static_cast<float>(fontSize) + 14;
  // Has to come before the caption, which moves `textName` away.
  Emblem(parent, textName + "Coin", art::Coin(), anchor, {pos.x - 80, pos.y}, {h, h});
  engine::Text& t = Caption(parent, std::move(textName), "0", anchor, {pos.x + 40, pos.y}, {170, h}, fontSize, kGoldInk);
  t.alignment = engine::TextAnchorKind::Left;
  return t;
}

GameObject& Emblem(GameObject& parent, std::string name, const std::shared_ptr<engine::Sprite>& sprite, Vec2 anchor,
                   Vec2 pos, Vec2 size) {
  GameObject& o = engine::UiPanel(parent, std::move(name), anchor, pos, size);
  o.GetComponent<engine::Image>()->sprite = sprite;
  return o;
}

GameObject& Glow(GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size, float delay) {
  // Eight units stick out on every side: a button of 230 by 56 gets a glow of 246 by 72.
  const Vec2 around{size.x + 16, size.y + 16};
  GameObject& glow = engine::UiPanel(parent, "glow", anchor, pos, around, {1, 0.85f, 0.3f, 0.55f});
  glow.GetComponent<engine::Image>()->sprite = art::Face(around, 20);
  auto& blink = glow.AddComponent<blinkEffect>();
  blink.delay = delay;
  blink.time = 0.6f;
  return glow;
}

}  // namespace rescue::scenes::menu
