#pragma once
// The window a person plays in: SDL2 drawing, keyboard and mouse, and sound, around the same
// engine loop that runs headless. The engine steps first and the window paints afterwards, so a
// frame shows the state after LateUpdate together with that frame's OnGUI labels (which the
// engine only has once the step is over).
#include <functional>
#include <memory>
#include <string>

#include "frontend/file_write.h"
#include "frontend/overlay_view.h"
#include "frontend/window_state.h"

namespace engine {
class Engine;
}

namespace frontend {

class Window {
 public:
  // Null (and a log line) when there is no display or SDL fails; callers then run headless.
  // Also plugs SDL2_mixer in as the engine's audio backend when a sound device opens (without
  // one, the engine keeps its recording backend and the game runs silent).
  static std::unique_ptr<Window> Open(int width, int height, std::string title);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles the pending window, keyboard and mouse events; mouse clicks reach the buttons of the
  // current engine. False once the window was closed or the application asked to quit (Escape is
  // a game key and never closes the window).
  bool PumpEvents();
  // Paints one frame of `engine` as it stands and shows it.
  void Present(engine::Engine& engine);
  // From now until the window goes, a download that holds the main thread (the package's
  // documents on the first frame, up to --http-timeout) does not freeze the window: it keeps
  // showing `engine` as loaded (the splash) and handles its own events. Presses and keys made
  // meanwhile are dropped (the game is inside a frame); closing the window gives the wait up at
  // once, and PumpEvents then reports the window closed.
  void StayAliveWhileHeld(engine::Engine& engine);
  // The real-clock loop: events, Step with the measured frame time, Present, then `keepGoing`
  // (checked after each presented frame), paced to Application::targetFrameRate() (60 when it
  // is unset or above 240, to spare the CPU).
  void Run(engine::Engine& engine, const std::function<bool()>& keepGoing);
  // The package's overlay (ads, banners, native alert, mediation debugger): `source` is read once
  // a frame, after the step, and drawn over the game; it is told whether the debugger is open,
  // so that the debugger's text is only gathered while someone looks at it. While an ad or the
  // alert is up it takes the clicks and the keys (the game gets none, and its held keys are let
  // go); the ad's close button and the alert's OK (or Return) go to `actions`; F9 opens and
  // closes the debugger while the view allows it.
  void SetOverlay(std::function<OverlayView(bool debuggerOpen)> source, OverlayActions actions);
  // Opens the mediation debugger (as F9 does) once the overlay allows it.
  void OpenDebugger();

  // The last presented frame as a file: PNG when the name ends in ".png", BMP otherwise; when
  // it is not written, the result says why.
  FileWrite SaveScreenshot(const std::string& pngOrBmpPath);

  // F11 does the same: a borderless window over the whole display, placed by the game itself so
  // that it also works where no window manager runs; off, the window gets its size back.
  void SetFullscreen(bool on);
  // The windowed size (kept while fullscreen) and whether the window is fullscreen now.
  WindowState State() const;

  // The drawable size in pixels.
  int width() const;
  int height() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace frontend
