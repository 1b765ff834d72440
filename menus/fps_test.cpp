#include "menus/fps_test.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/time/time.h"

namespace rescue {

void FPS_Test_::Start() { engine::Engine::Current().DontDestroyOnLoad(&gameObject()); }

void FPS_Test_::Update() { deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

void FPS_Test_::OnGUI(engine::Gui& gui) {
  if (!gui.statsOverlay) return;
  const int w = gui.screenWidth;
  const int h = gui.screenHeight;
  engine::GuiStyle style;
  style.alignment = engine::TextAnchor::UpperLeft;
  style.fontSize = h * 2 / 50;
  style.textColor = engine::Color{1.0f, 1.0f, 0.5f, 1.0f};
  gui.Label(engine::Rect{400, 0, static_cast<float>(w), static_cast<float>(h * 2 / 100)}, Format(deltaTime), style);
}

std::string FPS_Test_::Format(float deltaTime) {
  // Halves round away from zero, as the meter has always shown them; before the first frame
  // there is no rate to show.
  const double ms = std::round(static_cast<double>(deltaTime) * 1000.0 * 10.0) / 10.0;
  const double fps = deltaTime > 0 ? std::round(1.0 / static_cast<double>(deltaTime)) : 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", ms, fps);
  return text;
}

}  // namespace rescue
