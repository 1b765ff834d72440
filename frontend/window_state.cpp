/*
 * Turns the window state into one line of text and back, and scales window coordinates to output
 * pixels. Saving replaces the file's content; loading takes the text only if parsing accepts all
 * of it, so one bad field brings back every default. The functions share nothing but that file.
 */
#include "frontend/window_state.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/app/log.h"

namespace frontend {

std::optional<WindowState> ParseWindowState(std::string_view text) {
  std::istringstream in{std::string(text)};
  WindowState state;
  std::string mode, extra;
  // The last read has to fail: a fourth word rejects the text, while the newline written on saving
  // is skipped as white space.
  if (!(in >> state.width >> state.height >> mode) || (in >> extra)) return std::nullopt;
  if (mode != "windowed" && mode != "fullscreen") return std::nullopt;
  if (state.width < WindowState::kMinWidth || state.height < WindowState::kMinHeight ||
      state.width > WindowState::kMaxSide || state.height > WindowState::kMaxSide)
    return std::nullopt;
  state.fullscreen = mode == "fullscreen";
  return state;
}

std::string FormatWindowState(const WindowState& state) {
  // These words must match the ones ParseWindowState accepts, or the next load falls back to the
  // defaults.
  return std::to_string(state.width) + " " + std::to_string(state.height) + (state.fullscreen ? " fullscreen" : " windowed");
}

std::filesystem::path WindowStateFile(const std::filesystem::path& dataFolder) { return dataFolder / "window.txt"; }

WindowState LoadWindowState(const std::filesystem::path& dataFolder) {
  if (dataFolder.empty()) return {};
  const std::filesystem::path file = WindowStateFile(dataFolder);
  std::ifstream in(file);
  if (!in) return {};
  std::string text;
  // Text holds no NUL, so this reads the whole file and a second line is rejected too.
  std::getline(in, text, '\0');
  if (auto state = ParseWindowState(text)) return *state;
  engine::Log::Warning("The remembered window state in " + file.string() + " is not readable; the window opens at " +
                       std::to_string(WindowState::kDefaultWidth) + " x " + std::to_string(WindowState::kDefaultHeight));
  return {};
}

void SaveWindowState(const std::filesystem::path& dataFolder, const WindowState& state) {
  if (dataFolder.empty()) return;
  const std::filesystem::path file = WindowStateFile(dataFolder);
  std::ofstream out(file, std::ios::trunc);
  out << FormatWindowState(state) << '\n';
  // A failed open also leaves the stream failed, so this one check covers it.
  if (!out) engine::Log::Warning("The window state could not be written to " + file.string());
}

PixelPoint WindowToPixels(int x, int y, int windowW, int windowH, int outputW, int outputH) {
  // For x = 400 in a window 800 wide with 1600 output pixels this gives 800; the floor of 1 avoids
  // dividing by zero.
  return {static_cast<float>(x) * static_cast<float>(outputW) / static_cast<float>(std::max(windowW, 1)),
          static_cast<float>(y) * static_cast<float>(outputH) / static_cast<float>(std::max(windowH, 1))};
}

}  // namespace frontend
