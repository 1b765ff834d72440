#include "frontend/window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include <sys/stat.h>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/log.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"
#include "engine/web/web_settings.h"
#include "frontend/canvas_space.h"
#include "frontend/city_layer.h"
#include "frontend/focus_pause.h"
#include "frontend/gamepad.h"
#include "frontend/keyboard.h"
#include "frontend/mixer_audio_backend.h"
#include "frontend/overlay_layout.h"
#include "frontend/overlay_painter.h"
#include "frontend/pad_fade.h"
#include "frontend/picture_textures.h"
#include "frontend/headless_picture.h"
#include "frontend/pointer_input.h"
#include "frontend/text_cache.h"
#include "frontend/ui_painter.h"
#include "frontend/ui_tree.h"
#include "frontend/window_state.h"
#include "frontend/world_painter.h"

namespace frontend {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr Uint32 kVideoSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
constexpr int kDefaultFrameRate = 60;
constexpr int kHighestFrameRate = 240;
// A frame longer than this (a debugger stop, a dragged window) counts as this long, so that the
// game does not leap ahead when it comes back.
constexpr double kLongestFrameSeconds = 0.5;

// Where F12 puts its pictures: the user's Pictures folder when there is one, else the folder the
// game was started in.
std::string ScreenshotPath() {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string folder = ".";
  if (const char* home = std::getenv("HOME"); home && *home) {
    const std::string pictures = std::string(home) + "/Pictures";
    struct stat info {};
    if (stat(pictures.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) folder = pictures;
  }
  return folder + "/rescue-" + stamp + ".png";
}

std::vector<UiNode> CurrentUi() {
  const engine::Engine* e = engine::Engine::TryCurrent();
  return e ? CollectUi(*e) : std::vector<UiNode>{};
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame = nullptr;  // every frame is painted here first, so a screenshot can read it back
  int frameWidth = 0, frameHeight = 0;
  bool framePainted = false;
  std::unique_ptr<TextCache> texts;
  std::unique_ptr<PictureTextures> pictures;
  std::unique_ptr<CityLayer> city;  // the still ground and buildings, painted once per tile
  PointerInput pointer;
  std::shared_ptr<MixerAudioBackend> audio;
  bool closed = false;
  FocusPause focusPause;
  bool fullscreen = false;
  WindowState windowed;  // the size to come back to from fullscreen, and to remember
  int windowedX = SDL_WINDOWPOS_CENTERED, windowedY = SDL_WINDOWPOS_CENTERED;
  // Where the window was last put by the game, and for how many more frames to put it back there.
  SDL_Rect placed{};
  int placingFrames = 0;

  // Keys held on the keyboard and on the gamepads, merged into the engine's keys.
  KeySet keyboardKeys{};
  KeySet padKeys{};
  std::vector<SDL_GameController*> pads;
  bool gamepadsReady = false;
  PadFade padFade;

  // The F3 overlay: the presented frame rate (from the time between frames) and the last frames'
  // update and drawing times, smoothed.
  bool statsShown = false;
  double presentedMs = 0, updateMs = 0, drawMs = 0;

  std::function<OverlayView(bool)> overlaySource;
  bool debuggerWanted = false;  // asked for before the overlay allowed it
  OverlayActions overlayActions;
  OverlayView overlay;  // as last presented: clicks are judged against what the person saw
  OverlayClick overlayPress = OverlayClick::PassThrough;  // what the mouse went down on
  bool debuggerOpen = false;
  int debuggerScroll = 0;
  bool modalUp = false;  // an ad or alert was up at the last frame

  ~Impl() {
    pointer.Cancel();
    for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
    if (audio && &engine::Audio::backend() == audio.get()) engine::Audio::SetBackend(nullptr);
    audio.reset();
    texts.reset();
    pictures.reset();
    city.reset();
    if (frame) SDL_DestroyTexture(frame);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (gamepadsReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(kVideoSystems);
  }

  void OutputSize(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(window, &w, &h);
  }

  // Mouse positions come in window coordinates, which differ from pixels on scaled displays.
  engine::Vec2 CanvasPoint(int windowX, int windowY) const {
    float px = 0, py = 0;
    ToPixels(windowX, windowY, px, py);
    int pw = 1, ph = 1;
    OutputSize(pw, ph);
    return CanvasSpace(pw, ph).ToCanvas(px, py);
  }

  void EnsureFrame(int w, int h) {
    if (frame && w == frameWidth && h == frameHeight) return;
    if (frame) SDL_DestroyTexture(frame);
    frame = nullptr;
    framePainted = false;
    if (!SDL_RenderTargetSupported(renderer)) return;
    frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame) engine::Log::Warning(std::string("Painting straight to the window: ") + SDL_GetError());
    frameWidth = w;
    frameHeight = h;
  }

  void ReleaseKeys() {
    keyboardKeys.fill(false);
    padKeys.fill(false);
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) engine::Input::SetKey(static_cast<engine::Key>(k), false);
  }

  void FeedKey(engine::Key k) {
    const auto i = static_cast<std::size_t>(k);
    engine::Input::SetKey(k, keyboardKeys[i] || padKeys[i]);
  }

  // Reads every open pad and feeds the keys that changed.
  void ReadPads() {
    PadState merged;
    for (SDL_GameController* pad : pads) {
      auto axis = [pad](SDL_GameControllerAxis a) { return AxisValue(SDL_GameControllerGetAxis(pad, a)); };
      auto button = [pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
      const float x = axis(SDL_CONTROLLER_AXIS_LEFTX), y = axis(SDL_CONTROLLER_AXIS_LEFTY);
      if (std::abs(x) > std::abs(merged.leftX)) merged.leftX = x;
      if (std::abs(y) > std::abs(merged.leftY)) merged.leftY = y;
      merged.leftTrigger = std::max(merged.leftTrigger, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
      merged.rightTrigger = std::max(merged.rightTrigger, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
      merged.dpadLeft |= button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
      merged.dpadRight |= button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
      merged.dpadUp |= button(SDL_CONTROLLER_BUTTON_DPAD_UP);
      merged.dpadDown |= button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
      merged.a |= button(SDL_CONTROLLER_BUTTON_A);
      merged.b |= button(SDL_CONTROLLER_BUTTON_B);
      merged.start |= button(SDL_CONTROLLER_BUTTON_START);
    }
    const KeySet now = modalUp ? KeySet{} : KeysForPad(merged);
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (now[i] == padKeys[i]) continue;
      padKeys[i] = now[i];
      if (now[i]) padFade.mouseDriving = false;
      FeedKey(static_cast<engine::Key>(i));
    }
  }

  void AddPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
      pads.push_back(pad);
      const char* name = SDL_GameControllerName(pad);
      engine::Log::Info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
    }
  }

  void RemovePad(SDL_JoystickID id) {
    for (auto it = pads.begin(); it != pads.end(); ++it) {
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
      SDL_GameControllerClose(*it);
      pads.erase(it);
      engine::Log::Info("Gamepad disconnected");
      return;
    }
  }

  // Fullscreen is a borderless window at the display's bounds, placed by the game itself: where
  // no window manager runs, a fullscreen request is never carried out and the window would keep
  // its old size while the picture is drawn for the display's (clicks landing elsewhere).
  void SetFullscreen(bool on) {
    if (on == fullscreen) return;
    if (on) {
      SDL_Rect bounds{};
      const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
      if (SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        engine::Log::Warning(std::string("Fullscreen could not be changed: ") + SDL_GetError());
        return;
      }
      SDL_GetWindowSize(window, &windowed.width, &windowed.height);
      SDL_GetWindowPosition(window, &windowedX, &windowedY);
      SDL_SetWindowBordered(window, SDL_FALSE);
      Place(bounds);
      SDL_RaiseWindow(window);
    } else {
      SDL_SetWindowBordered(window, SDL_TRUE);
      Place({windowedX, windowedY, windowed.width, windowed.height});
    }
    fullscreen = on;
  }

  // A window manager takes the border off (or puts it back) some frames after it is asked, and
  // until then SDL places the window by the old border: the fullscreen picture would start 20
  // pixels above the screen under openbox, and every way back would move the window down by its
  // title bar. So the placement is made again over the next half second wherever it did not hold.
  static constexpr int kPlacingFrames = 30;
  void Place(const SDL_Rect& where) {
    placed = where;
    placingFrames = kPlacingFrames;
    SDL_SetWindowSize(window, where.w, where.h);
    SDL_SetWindowPosition(window, where.x, where.y);
  }
  void KeepPlacement() {
    if (placingFrames == 0) return;
    --placingFrames;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    if (w != placed.w || h != placed.h) SDL_SetWindowSize(window, placed.w, placed.h);
    const bool exact = !SDL_WINDOWPOS_ISCENTERED(placed.x) && !SDL_WINDOWPOS_ISUNDEFINED(placed.x);
    if (exact && (x != placed.x || y != placed.y)) SDL_SetWindowPosition(window, placed.x, placed.y);
  }
  void ToggleFullscreen() { SetFullscreen(!fullscreen); }

  // Keys the window itself handles (F3, F11, F12); true when the game must not see the key.
  bool WindowKey(const SDL_KeyboardEvent& key, Window& owner) {
    if (key.type != SDL_KEYDOWN) {
      return key.keysym.scancode == SDL_SCANCODE_F3 || key.keysym.scancode == SDL_SCANCODE_F11 ||
             key.keysym.scancode == SDL_SCANCODE_F12;
    }
    switch (key.keysym.scancode) {
      case SDL_SCANCODE_F3: statsShown = !statsShown; return true;
      case SDL_SCANCODE_F11: ToggleFullscreen(); return true;
      case SDL_SCANCODE_F12: owner.SaveScreenshot(ScreenshotPath()); return true;
      default: return false;
    }
  }

  OverlayLayout Layout() const {
    int w = 1, h = 1;
    OutputSize(w, h);
    return OverlayLayout(w, h);
  }

  // Mouse positions in window coordinates as output pixels.
  void ToPixels(int windowX, int windowY, float& px, float& py) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    OutputSize(pw, ph);
    const PixelPoint p = WindowToPixels(windowX, windowY, ww, wh, pw, ph);
    px = p.x;
    py = p.y;
  }

  OverlayClick OverlayAt(int windowX, int windowY) const {
    float px = 0, py = 0;
    ToPixels(windowX, windowY, px, py);
    return Layout().Click(overlay, px, py);
  }

  // True when the overlay took the press, so the game's UI must not see it.
  bool OverlayMouse(bool down, int windowX, int windowY) {
    const OverlayClick at = OverlayAt(windowX, windowY);
    if (down) {
      overlayPress = at;
      return at != OverlayClick::PassThrough;
    }
    const OverlayClick pressed = overlayPress;
    overlayPress = OverlayClick::PassThrough;
    if (pressed == OverlayClick::PassThrough) return false;
    // A click is a press and a release on the same control, as with the game's buttons.
    if (at == pressed) Act(at);
    return true;
  }

  void Act(OverlayClick what) {
    if (what == OverlayClick::CloseAd && overlayActions.closeAd) overlayActions.closeAd();
    if (what == OverlayClick::DismissAlert && overlayActions.dismissAlert) overlayActions.dismissAlert();
  }

  // Keys the overlay handles itself; true when the game must not see the key.
  bool OverlayKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    const OverlayKeyKind kind = code == SDL_SCANCODE_F9                                     ? OverlayKeyKind::DebuggerKey
                                : code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER ? OverlayKeyKind::ConfirmKey
                                                                                            : OverlayKeyKind::OtherKey;
    const OverlayKeyAction action = OverlayKeyFor(overlay, kind);
    if (key.type == SDL_KEYDOWN) {
      if (action == OverlayKeyAction::ToggleDebugger) debuggerOpen = !debuggerOpen;
      if (action == OverlayKeyAction::DismissAlert) Act(OverlayClick::DismissAlert);
      if (kind == OverlayKeyKind::DebuggerKey) debuggerWanted = false;
    }
    return action != OverlayKeyAction::PassThrough;
  }

  // The F3 overlay in the bottom left corner, in window pixels.
  void PaintStats(int h) {
    char line[128];
    const double work = updateMs + drawMs;
    std::snprintf(line, sizeof line, "%.0f fps (a frame every %.1f ms)  work %.2f ms: update %.2f ms, drawing %.2f ms",
                  presentedMs > 0 ? 1000.0 / presentedMs : 0.0, presentedMs, work, updateMs, drawMs);
    TextRequest request;
    request.text = line;
    request.pixelSize = std::max(12, 16 * h / 720);
    if (auto text = texts->Get(request)) {
      const SDL_FRect back{6, static_cast<float>(h) - text->height - 14.0f, text->width + 12.0f, text->height + 8.0f};
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 190);
      SDL_RenderFillRectF(renderer, &back);
      texts->Draw(*text, back.x + 6, back.y + 4, SDL_Color{140, 255, 140, 255});
    }
  }

  void SendPause(bool paused) {
    if (engine::Engine* e = engine::Engine::TryCurrent()) e->SendApplicationPause(paused);
  }

  // While the window is away the game runs no frames, as a phone's paused app does, and is silent.
  void Send(std::optional<bool> paused) {
    if (!paused) return;
    if (audio) audio->SetWindowAway(*paused);
    SendPause(*paused);
  }

  void OnWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE: closed = true; break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // Keys let go while another window has the focus would otherwise stay held.
        ReleaseKeys();
        pointer.Cancel();
        Send(focusPause.Focused(false));
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: Send(focusPause.Focused(true)); break;
      case SDL_WINDOWEVENT_LEAVE:
        pointer.Leave();
        padFade.pointerKnown = false;
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (!fullscreen) SDL_GetWindowSize(window, &windowed.width, &windowed.height);
        break;
      case SDL_WINDOWEVENT_MINIMIZED: Send(focusPause.Minimized(true)); break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED: Send(focusPause.Minimized(false)); break;
      default: break;
    }
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() { engine::WebSettings::whileHeld = nullptr; }

void Window::SetFullscreen(bool on) { impl_->SetFullscreen(on); }

WindowState Window::State() const {
  WindowState state = impl_->windowed;
  if (!impl_->fullscreen) SDL_GetWindowSize(impl_->window, &state.width, &state.height);
  state.fullscreen = impl_->fullscreen;
  return state;
}

void Window::StayAliveWhileHeld(engine::Engine& engine) {
  engine::WebSettings::whileHeld = [this, &engine] {
    Impl& s = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) s.closed = true;
      if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(s.window) &&
          e.window.event == SDL_WINDOWEVENT_CLOSE)
        s.closed = true;
    }
    if (s.closed) return false;
    Present(engine);
    return true;
  };
}

std::unique_ptr<Window> Window::Open(int width, int height, std::string title) {
  if (SDL_InitSubSystem(kVideoSystems) != 0) {
    engine::Log::Warning(std::string("No window: the display could not be used: ") + SDL_GetError());
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // Gamepads are a bonus: without the subsystem the keyboard and mouse still play.
  impl->gamepadsReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!impl->gamepadsReady) engine::Log::Warning(std::string("No gamepads: ") + SDL_GetError());
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The renderer's own lines clip to the window; the default plots every point of a long edge.
  SDL_SetHint(SDL_HINT_RENDER_LINE_METHOD, "2");
  impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(width, 1),
                                  std::max(height, 1), SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!impl->window) {
    engine::Log::Warning(std::string("No window: ") + SDL_GetError());
    return nullptr;  // Impl's destructor hands the video system back
  }
  SDL_SetWindowMinimumSize(impl->window, 320, 180);
  impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer) {
    engine::Log::Warning(std::string("No window: no renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(impl->renderer, &info);
  engine::Log::Info(std::string("Window open (") + (info.name ? info.name : "unknown") + " renderer)");

  impl->texts = std::make_unique<TextCache>(impl->renderer, kRegularFont, kBoldFont);
  impl->city = std::make_unique<CityLayer>(impl->renderer);
  impl->pictures = std::make_unique<PictureTextures>(impl->renderer);
  impl->audio = MixerAudioBackend::Open();
  if (impl->audio) engine::Audio::SetBackend(impl->audio);
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

bool Window::PumpEvents() {
  Impl& s = *impl_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: s.closed = true; break;
      // The textures painted into are gone with the device: the city's layer is painted again.
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        if (s.city) s.city->Forget();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID == SDL_GetWindowID(s.window)) s.OnWindowEvent(e.window);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat) break;
        if (s.WindowKey(e.key, *this)) break;
        if (s.OverlayKey(e.key)) break;
        if (auto key = KeyForScancode(e.key.keysym.scancode)) {
          s.keyboardKeys[static_cast<std::size_t>(*key)] = e.type == SDL_KEYDOWN;
          if (e.type == SDL_KEYDOWN) s.padFade.mouseDriving = false;
          s.FeedKey(*key);
        }
        break;
      case SDL_CONTROLLERDEVICEADDED: s.AddPad(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: s.RemovePad(e.cdevice.which); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || s.OverlayMouse(true, e.button.x, e.button.y)) break;
        s.pointer.Down(CurrentUi(), s.CanvasPoint(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || s.OverlayMouse(false, e.button.x, e.button.y)) break;
        s.pointer.Up(CurrentUi(), s.CanvasPoint(e.button.x, e.button.y));
        break;
      case SDL_MOUSEWHEEL:
        if (s.debuggerOpen) s.debuggerScroll -= 3 * e.wheel.y;
        break;
      case SDL_MOUSEMOTION:
        s.padFade.pointerKnown = true;
        s.padFade.pointer = s.CanvasPoint(e.motion.x, e.motion.y);
        s.padFade.mouseDriving = true;
        // A free pointer only moves the hover look, which the painter finds once a frame.
        if (s.pointer.down())
          s.pointer.Move(CurrentUi(), s.CanvasPoint(e.motion.x, e.motion.y));
        else
          s.pointer.Move({}, s.CanvasPoint(e.motion.x, e.motion.y));
        break;
      default: break;
    }
  }
  s.ReadPads();
  s.KeepPlacement();
  return !s.closed && !engine::Application::quitRequested();
}

void Window::Present(engine::Engine& engine) {
  Impl& s = *impl_;
  int w = 0, h = 0;
  s.OutputSize(w, h);
  // OnGUI lays its labels out in the window's pixels.
  engine.gui().screenWidth = w;
  engine.gui().screenHeight = h;
  s.EnsureFrame(w, h);
  if (s.frame) SDL_SetRenderTarget(s.renderer, s.frame);
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);

  UiPainter ui(s.renderer, *s.texts, *s.pictures);
  const std::vector<UiNode> nodes = CollectUi(engine);
  const std::vector<UiDraw> plan =
      ui.PlanCanvases(nodes, CanvasSpace(w, h), s.pointer.pressedControl(), s.pointer.hoveredControl(nodes), &s.padFade);
  const SDL_Rect screen{0, 0, w, h};
  PaintWorldUnder(s.renderer, plan, screen, [&] { WorldPainter(s.renderer, *s.texts, s.city.get()).Paint(engine, w, h); });
  ui.PaintPlan(plan, screen);
  ui.PaintGuiLabels(engine.gui());
  ui.PaintNotice(CanvasSpace(w, h));
  if (s.overlaySource) {
    s.overlay = s.overlaySource(s.debuggerOpen || s.debuggerWanted);
    if (s.debuggerWanted && s.overlay.debuggerAllowed) {
      s.debuggerOpen = true;
      s.debuggerWanted = false;
    }
    if (!s.overlay.debuggerAllowed) s.debuggerOpen = false;
    // An ad or alert that comes up takes the pointer and the keys from the game, as another
    // window taking the focus would.
    const bool modal = s.overlay.ad || s.overlay.alert;
    if (modal && !s.modalUp) {
      s.pointer.Cancel();
      s.ReleaseKeys();
    }
    s.modalUp = modal;
    s.debuggerScroll =
        OverlayPainter(s.renderer, *s.texts).Paint(s.overlay, OverlayLayout(w, h), s.debuggerOpen, s.debuggerScroll);
  }
  if (s.statsShown) s.PaintStats(h);
  s.texts->EndFrame();
  s.pictures->EndFrame();

  if (s.frame) {
    SDL_SetRenderTarget(s.renderer, nullptr);
    SDL_RenderCopy(s.renderer, s.frame, nullptr, nullptr);
  }
  SDL_RenderPresent(s.renderer);
  s.framePainted = true;
}

void Window::Run(engine::Engine& engine, const std::function<bool()>& keepGoing) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (PumpEvents()) {
    if (impl_->focusPause.paused()) {
      // Nothing runs until the window is back; the time away is not game time.
      SDL_WaitEventTimeout(nullptr, 200);
      last = Clock::now();
      continue;
    }
    const auto frameStart = Clock::now();
    const double dt = std::clamp(std::chrono::duration<double>(frameStart - last).count(), 0.0, kLongestFrameSeconds);
    last = frameStart;

    if (impl_->pointer.down()) impl_->pointer.Refresh(CollectUi(engine));
    engine.gui().statsOverlay = impl_->statsShown;
    const auto stepStart = Clock::now();
    engine.Step(dt);
    const auto drawStart = Clock::now();
    Present(engine);
    const auto drawEnd = Clock::now();
    // Smoothed over about half a second, so the figures can be read.
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    impl_->presentedMs += (dt * 1000.0 - impl_->presentedMs) * 0.05;
    impl_->updateMs += (ms(drawStart - stepStart) - impl_->updateMs) * 0.05;
    impl_->drawMs += (ms(drawEnd - drawStart) - impl_->drawMs) * 0.05;
    if (keepGoing && !keepGoing()) break;

    int fps = engine::Application::targetFrameRate();
    if (fps <= 0 || fps > kHighestFrameRate) fps = kDefaultFrameRate;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(frameStart + period);
  }
}

void Window::SetOverlay(std::function<OverlayView(bool)> source, OverlayActions actions) {
  impl_->overlaySource = std::move(source);
  impl_->overlayActions = std::move(actions);
}

void Window::OpenDebugger() { impl_->debuggerWanted = true; }

FileWrite Window::SaveScreenshot(const std::string& path) {
  Impl& s = *impl_;
  if (!s.framePainted) {
    engine::Log::Warning("No screenshot: no frame has been shown yet");
    return FileWrite{false, "no frame has been shown yet"};
  }
  Picture picture;
  picture.width = s.frameWidth;
  picture.height = s.frameHeight;
  if (!s.frame) s.OutputSize(picture.width, picture.height);  // without a frame texture the back buffer is all there is
  picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
  if (s.frame) SDL_SetRenderTarget(s.renderer, s.frame);
  const int read = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture.rgba.data(), picture.width * 4);
  if (s.frame) SDL_SetRenderTarget(s.renderer, nullptr);
  if (read != 0) {
    const std::string problem = std::string("the frame could not be read: ") + SDL_GetError();
    engine::Log::Warning("No screenshot: " + problem);
    return FileWrite{false, problem};
  }
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;  // what the window shows is opaque
  return SavePicture(picture, path);
}

int Window::width() const {
  int w = 0, h = 0;
  impl_->OutputSize(w, h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  impl_->OutputSize(w, h);
  return h;
}

}  // namespace frontend
