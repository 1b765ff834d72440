#pragma once
// The immediate-mode label drawer: components draw labels from OnGUI each frame; the front end
// paints what was drawn, and tests read it. Coordinates are screen pixels, origin top left.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter };

struct GuiStyle {
  int fontSize = 14;
  Color textColor = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GuiLabel {
  Rect rect;
  std::string text;
  GuiStyle style;
  int depth = 0;
};

class Gui {
 public:
  void BeginFrame() { labels_.clear(); }
  void Label(Rect rect, std::string text, const GuiStyle& style = {});
  const std::vector<GuiLabel>& labels() const { return labels_; }

  int depth = 0;  // labels drawn later paint over earlier ones; a lower depth paints on top
  int screenWidth = 1280;
  int screenHeight = 720;
  // True while the person has the frame-statistics overlay on (F3 in the window); debug meters
  // keep measuring all the time but draw only then. Off headless.
  bool statsOverlay = false;

 private:
  std::vector<GuiLabel> labels_;
};

}  // namespace engine
