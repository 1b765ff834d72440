#include "kits/common/control_canvas.h"

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"

namespace kits {

namespace {
constexpr float kButtonSize = 120;
}

engine::GameObject& BuildControlCanvas(std::string name, std::span<const HoldButtonSpec> buttons,
                                       engine::GameObject* parent, int sortOrder) {
  return engine::Engine::Current().Instantiate(
      std::move(name),
      [&](engine::GameObject& canvas) {
        engine::UiPlace(canvas, {0.5f, 0.5f}, {}, {engine::kCanvasWidth, engine::kCanvasHeight});
        canvas.AddComponent<engine::Canvas>().sortOrder = sortOrder;
        for (const HoldButtonSpec& spec : buttons) {
          engine::HoldButton& hold = engine::UiHoldButton(canvas, spec.name, spec.label, spec.anchor, spec.offset,
                                                          {kButtonSize, kButtonSize}, spec.axis, spec.value);
          // Half see-through, so the road under the thumbs stays visible.
          if (auto* image = hold.gameObject().GetComponent<engine::Image>()) image->color.a = 0.55f;
        }
      },
      parent);
}

}  // namespace kits
