#pragma once
// The window's size and fullscreen state, remembered between runs in a small text file of the
// data folder ("window.txt", apart from the game's stored settings): "1280 720 windowed" or
// "1600 900 fullscreen". Kept apart from SDL so that it can be checked without a display.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace frontend {

struct WindowState {
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static constexpr int kMinWidth = 320;
  static constexpr int kMinHeight = 180;
  static constexpr int kMaxSide = 16384;

  int width = kDefaultWidth;    // the windowed size, also while fullscreen
  int height = kDefaultHeight;
  bool fullscreen = false;
};

// Nothing for a text that is not "W H windowed|fullscreen" with sizes in range.
std::optional<WindowState> ParseWindowState(std::string_view text);
std::string FormatWindowState(const WindowState& state);

std::filesystem::path WindowStateFile(const std::filesystem::path& dataFolder);
// The remembered state, or the defaults (with a log line when a file is there but unreadable).
WindowState LoadWindowState(const std::filesystem::path& dataFolder);
// Writes the state; a failure is a log line, never an error.
void SaveWindowState(const std::filesystem::path& dataFolder, const WindowState& state);

// Where a press at (x, y) in window coordinates lands in output pixels, for a window of
// `windowW` x `windowH` whose renderer draws `outputW` x `outputH` pixels (they differ on scaled
// displays, and for a moment while fullscreen changes).
struct PixelPoint {
  float x, y;
};
PixelPoint WindowToPixels(int x, int y, int windowW, int windowH, int outputW, int outputH);

}  // namespace frontend
