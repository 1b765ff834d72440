/*
 * Turns a table of button rows into a canvas of hold buttons, all built inside the callback given
 * to Instantiate, which borrows the caller's table by reference.
 */
#include "kits/common/control_canvas.h"

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"

namespace kits {

namespace {
constexpr float kButtonSize = 120;
}

engine::GameObject& BuildControlCanvas(std::string name, std::span<const HoldButtonLayout> buttons,
                                       engine::GameObject* parent, int sortOrder) {
  return engine::Engine::Current().Instantiate(
      std::move(name),
      [&](engine::GameObject& canvas) {
        // Centred at the full reference size, so the canvas covers the whole screen and an anchor
        // such as {0, 1} lands in the bottom left corner.
        engine::UiPlace(canvas, {0.5f, 0.5f}, {}, {engine::kCanvasWidth, engine::kCanvasHeight});
        canvas.AddComponent<engine::Canvas>().sortOrder = sortOrder;
        for (const HoldButtonLayout& b : buttons) {
          engine::HoldButton& hold = engine::UiHoldButton(canvas, b.name, b.label, b.anchor, b.offset,
                                                          {kButtonSize, kButtonSize}, b.axis, b.value);
          // Half see-through, so the road under the thumbs stays visible.
          if (auto* image = hold.gameObject().GetComponent<engine::Image>()) image->color.a = 0.55f;
        }
      },
      parent);
}

}  // namespace kits
