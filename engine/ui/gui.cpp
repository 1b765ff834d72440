/*
 * Each label keeps the depth set when it was drawn.
 */
#include "engine/ui/gui.h"

namespace engine {

void Gui::Label(Rect rect, std::string text, const GuiStyle& style) {
  labels_.push_back({rect, std::move(text), style, depth});
}

}  // namespace engine
