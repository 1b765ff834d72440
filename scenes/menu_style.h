#pragma once
// The menus' look and the shorthands their builders share: full-screen screens with a title,
// dialogues that dim what lies under them, rounded buttons, captions, and cash badges; and
// button handlers that reach their component through a weak handle (a press that arrives while
// the scene goes away does nothing).
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace rescue::scenes::menu {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

inline constexpr Vec2 kTopLeft{0, 0};
inline constexpr Vec2 kTop{0.5f, 0};
inline constexpr Vec2 kTopRight{1, 0};
inline constexpr Vec2 kMid{0.5f, 0.5f};
inline constexpr Vec2 kBottom{0.5f, 1};
inline constexpr Vec2 kBottomLeft{0, 1};
inline constexpr Vec2 kBottomRight{1, 1};
inline constexpr Vec2 kFullScreen{engine::kCanvasWidth, engine::kCanvasHeight};

// Button colours by role.
inline constexpr Color kGo{0.16f, 0.62f, 0.3f, 1};       // play, go on, confirm
inline constexpr Color kPlain{0.22f, 0.45f, 0.75f, 1};   // browse, open
inline constexpr Color kBack{0.42f, 0.45f, 0.52f, 1};    // back, close, no
inline constexpr Color kCash{0.92f, 0.62f, 0.1f, 1};     // anything that pays or costs cash
inline constexpr Color kDanger{0.78f, 0.22f, 0.2f, 1};   // quit
inline constexpr Color kScreen{0.09f, 0.11f, 0.16f, 1};
inline constexpr Color kBox{0.14f, 0.17f, 0.24f, 0.98f};
inline constexpr Color kCard{0.2f, 0.24f, 0.32f, 1};
inline constexpr Color kInk{0.95f, 0.96f, 1, 1};
inline constexpr Color kMutedInk{0.7f, 0.75f, 0.85f, 1};
inline constexpr Color kGoldInk{1, 0.84f, 0.3f, 1};

// An opaque screen over the whole canvas, with a title at its top.
GameObject& Screen(GameObject& parent, std::string name, std::string title, bool active = false);
// A dialogue: the named object dims the whole screen (and catches the presses meant for what
// lies under it); its child "box" of `size` holds the content, with the title at its top.
// Returns the box; the dialogue is the box's parent. Starts hidden.
GameObject& Dialog(GameObject& parent, std::string name, std::string title, Vec2 size);
// A rounded card to group things on a screen.
GameObject& Card(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, Color color = kCard);

engine::Text& Caption(GameObject& parent, std::string name, std::string text, Vec2 anchor, Vec2 pos, Vec2 size,
                      int fontSize = 24, Color color = kInk);
// A rounded button with a caption ("Text" child), named after the operation it calls.
engine::Button& MenuButton(GameObject& parent, std::string name, std::string label, Vec2 anchor, Vec2 pos, Vec2 size,
                           Color color, std::function<void()> onClick);
// A coin and, beside it, the text element `textName` that shows an amount.
engine::Text& CashBadge(GameObject& parent, std::string textName, Vec2 anchor, Vec2 pos, int fontSize = 30);
// A picture of `sprite` (a star, a coin, a lock).
GameObject& Emblem(GameObject& parent, std::string name, const std::shared_ptr<engine::Sprite>& sprite, Vec2 anchor,
                   Vec2 pos, Vec2 size);

// A glow behind a button of `size`, blinking after `delay` seconds to ask for attention. Made
// before the button, so that it shows around it.
GameObject& Glow(GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size, float delay);

// Handlers that call `op` on `target` only while it lives.
template <typename T>
std::function<void()> Call(T& target, void (T::*op)()) {
  return [ref = engine::Ref<T>(target), op] {
    if (T* live = ref.Get()) (live->*op)();
  };
}
template <typename T>
std::function<void()> Call(T& target, void (T::*op)(int), int argument) {
  return [ref = engine::Ref<T>(target), op, argument] {
    if (T* live = ref.Get()) (live->*op)(argument);
  };
}
template <typename T>
std::function<void()> Call(T& target, void (T::*op)(engine::GameObject*), GameObject& argument) {
  return [ref = engine::Ref<T>(target), op, object = engine::Ref<GameObject>(argument)] {
    if (T* live = ref.Get()) (live->*op)(object.Get());
  };
}

}  // namespace rescue::scenes::menu
