#include "app/run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "app/ad_overlay.h"
#include "app/ad_report_text.h"
#include "app/ad_stage_wiring.h"
#include "app/autoplay.h"
#include "app/config_server_setup.h"
#include "app/game_hooks.h"
#include "app/options.h"
#include "app/scenario_runner.h"
#include "app/scratch_folder.h"
#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/app/data_folder_lock.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "engine/time/time.h"
#include "engine/web/http_cache.h"
#include "engine/web/web_settings.h"
#include "game/state/constant.h"
#include "kits/autopilot/autopilot.h"
#include "menus/level_controller.h"
#include "scenes/direct_start.h"
#include "scenes/env_scene.h"
#include "sdks/ad_stage.h"
#include "sdks/analytics_journal.h"
#include "scenes/scene_registry.h"
#ifdef RESCUE_HAS_FRONTEND
#include "frontend/headless_picture.h"
#include "frontend/window.h"
#endif

namespace rescue::app {

namespace {

constexpr double kAdsReportSeconds = 1.0;
// A run that does not start because another game holds its data folder (not a usage error: 2).
constexpr int kExitFolderInUse = 1;

// In scenario runs the engine log goes to stderr, so that stdout carries only the verdict.
class StderrLogSink : public engine::LogSink {
 public:
  void Write(const engine::LogLine& line) override {
    const char* level = line.level == engine::LogLevel::Info ? "" : line.level == engine::LogLevel::Warning ? "warning: " : "error: ";
    std::fprintf(stderr, "%s%s\n", level, line.text.c_str());
  }
};

engine::Platform ToPlatform(const std::string& name) {
  if (name == "android") return engine::Platform::Android;
  if (name == "web") return engine::Platform::WebPlayer;
  return engine::Platform::Linux;
}

// The scene asked for; else a mission asked for goes straight to the gameplay scene; else the
// game's first scene.
std::string FirstScene(const engine::Engine& engine, const Options& o) {
  if (o.scene) return *o.scene;
  if ((o.mode || o.level || o.autoplay) && engine.HasScene(scenes::kEnvScene)) return scenes::kEnvScene;
  return scenes::FirstSceneName(engine);
}

// Loads the first scene and runs its first frame.
bool OpenFirstScene(engine::Engine& engine, const Options& o) {
  std::string name = FirstScene(engine, o);
  if (name.empty()) {
    engine::Log::Info("The game has no scenes yet: running an empty scene");
    engine.CreateScene("Empty");
    engine.Step(o.frameTime);
    return true;
  }
  if (!engine.HasScene(name)) {
    engine::Log::Error("No scene named " + name);
    return false;
  }
  // Straight into a mission: the progress the level screen would have stored first.
  if (name == scenes::kEnvScene) scenes::StoreFirstUnlocks();
  engine.LoadScene(name);
  PrefetchPackageDocuments();
  engine.Step(o.frameTime);
  DropUnusedPrefetches();
  return true;
}

// A screenshot asked for that did not reach its file fails the run, with the reason.
int ScreenshotFailed(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "rescue: cannot write the screenshot %s: %s\n", path.c_str(), reason.c_str());
  return 1;
}

// A headless run's end state as a picture, drawn by the window's painters without a display.
// `rc` is the run's own result, which a failed screenshot turns into a failure.
int SaveHeadlessScreenshot(engine::Engine& engine, const Options& o, int rc) {
  if (!o.screenshot) return rc;
#ifdef RESCUE_HAS_FRONTEND
  const auto picture = frontend::PaintHeadless(engine);
  if (!picture) return ScreenshotFailed(*o.screenshot, "no picture could be painted");
  const frontend::FileWrite written = frontend::SavePicture(*picture, *o.screenshot);
  if (!written) return ScreenshotFailed(*o.screenshot, written.problem);
  return rc;
#else
  (void)engine;
  return ScreenshotFailed(*o.screenshot, "this build draws no pictures");
#endif
}

// Why the scenario at `path` cannot be read, with `file` left open on it when it can.
std::optional<std::string> OpenScenario(const std::string& path, std::ifstream& file) {
  // A folder opens like a file and reads as an empty one.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "it is a folder";
  errno = 0;
  file.open(path);
  if (file) return std::nullopt;
  return errno ? std::generic_category().message(errno) : "it cannot be opened";
}

int RunScript(engine::Engine& engine, const Options& o, std::shared_ptr<engine::MemoryLogSink> memory) {
  std::ifstream file;
  if (const auto reason = OpenScenario(*o.script, file)) {
    std::fprintf(stderr, "rescue: cannot read the scenario %s: %s\n", o.script->c_str(), reason->c_str());
    return 2;
  }
  if (!OpenFirstScene(engine, o)) return 1;
  ScenarioRunner runner(engine, std::move(memory), MakeGameHooks(engine), o.frameTime);
  const int rc = runner.Run(*o.script, file, std::cout);
  return SaveHeadlessScreenshot(engine, o, rc);
}

// --mode and --level pick the mission the gameplay scene starts, as the menus' buttons would.
void ApplySelection(const Options& o) {
  if (o.mode) Constant::SelectedMode = *o.mode;
  if (o.level) scenes::SelectMissionDirectly(Constant::SelectedMode, *o.level);
}

int RunHeadless(engine::Engine& engine, const Options& o) {
  ApplySelection(o);
  if (!OpenFirstScene(engine, o)) return 1;
  const double end = o.seconds;
  while (engine::Time::unscaledTime() < end && !engine::Application::quitRequested()) engine.Step(o.frameTime);
  engine::Log::Info("Headless run ended after " + std::to_string(engine::Time::frameCount()) + " frames");
  return SaveHeadlessScreenshot(engine, o, 0);
}

// The mediation report once the first second has run: the document is applied and the loads
// asked for at start-up have answered.
int RunAdsReport(engine::Engine& engine, const Options& o) {
  if (!OpenFirstScene(engine, o)) return 1;
  while (engine::Time::unscaledTime() < kAdsReportSeconds && !engine::Application::quitRequested()) engine.Step(o.frameTime);
  for (const std::string& line : AdReportLines()) std::cout << line << '\n';
  std::cout.flush();
  return 0;
}

// Without a display the window library falls back to drawing into memory: a window that nobody
// sees and nobody can close. Only the drivers that put a window on a screen are tried, unless
// the person running the game chose a driver.
void UseOnlyScreenDrivers() { ::setenv("SDL_VIDEODRIVER", "x11,wayland,KMSDRM", 0); }

std::string NoWindowReason() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return "No display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return "No window could be opened";
}

int RunWindow(engine::Engine& engine, const Options& o) {
#ifdef RESCUE_HAS_FRONTEND
  UseOnlyScreenDrivers();
  const frontend::WindowState remembered = frontend::LoadWindowState(engine::Application::dataFolder());
  auto window = frontend::Window::Open(remembered.width, remembered.height, "Rescue");
  if (window) {
    if (remembered.fullscreen) window->SetFullscreen(true);
    engine::WebSettings::holdFramesWhileInFlight = false;
    engine::Application::SetLinkOpener(std::make_shared<engine::XdgLinkOpener>());
    // A person closes the ads; they do not go by themselves as in headless runs.
    sdks::AdStage::SetAutoClose(false);
    window->SetOverlay(CurrentAdOverlay, AdOverlayActions());
    if (o.adsDebugger) window->OpenDebugger();
    ApplySelection(o);
    // With --autoplay the window shows the autopilot playing the mission.
    if (o.autoplay) {
      kits::Autopilot::SetDriver(o.keysDriver ? kits::Autopilot::Driver::Keys : kits::Autopilot::Driver::Axes);
      kits::Autopilot::SetEnabled(true);
    }
    // The first frame waits for the package's documents; the window shows the splash meanwhile.
    window->StayAliveWhileHeld(engine);
    if (!OpenFirstScene(engine, o)) return 1;
    const double start = engine::Time::unscaledTime();
    std::optional<frontend::FileWrite> shot;
    window->Run(engine, [&] {
      if (o.screenshot && engine::Time::unscaledTime() - start >= o.seconds) {
        shot = window->SaveScreenshot(*o.screenshot);
        return false;
      }
      return !engine::Application::quitRequested();
    });
    frontend::SaveWindowState(engine::Application::dataFolder(), window->State());
    if (o.screenshot && !shot) return ScreenshotFailed(*o.screenshot, "the game ended before --seconds had passed");
    if (shot && !*shot) return ScreenshotFailed(*o.screenshot, shot->problem);
    return 0;
  }
#endif
  std::ostringstream line;
  line << NoWindowReason() << ": running headless";
  if (!o.autoplay) line << " for " << o.seconds << " s";
  engine::Log::Warning(line.str());
  return o.autoplay ? RunAutoplay(engine, o) : RunHeadless(engine, o);
}

// Everything that runs on the data folder: the stored settings open first and close last.
int RunWithData(const Options& o, const std::filesystem::path& dataFolder,
                const std::shared_ptr<engine::MemoryLogSink>& memory) {
  engine::SettingsStore store(dataFolder / "settings.sqlite3");
  engine::Prefs::Bind(&store);
  // What the cross promotion downloaded in an earlier run, revalidated instead of fetched again.
  std::optional<engine::HttpCache> httpCache;
  if (!o.noCache) httpCache.emplace(dataFolder / engine::HttpCache::kFileName);
  engine::HttpCache::Use(httpCache ? &*httpCache : nullptr);

  int rc = 0;
  {
    engine::Engine engine;
    scenes::RegisterGameScenes(engine);
    AdPauseWiring adPause;
    if (o.script) {
      rc = RunScript(engine, o, memory);
    } else if (o.adsReport) {
      rc = RunAdsReport(engine, o);
    } else if (o.autoplay && o.headless) {
      rc = SaveHeadlessScreenshot(engine, o, RunAutoplay(engine, o));
    } else if (o.headless) {
      rc = RunHeadless(engine, o);
    } else {
      rc = RunWindow(engine, o);
    }
    engine.SendApplicationQuit();
  }
  engine::HttpCache::Use(nullptr);
  engine::Prefs::Save();
  engine::Prefs::Bind(nullptr);
  engine::Log::ClearSinks();
  return rc;
}

}  // namespace

int Run(int argc, char** argv) {
  std::string error;
  auto parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!parsed) {
    std::fprintf(stderr, "rescue: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  const Options& o = *parsed;
  if (o.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }

  auto memory = std::make_shared<engine::MemoryLogSink>();
  engine::Log::AddSink(memory);
  if (o.script || o.adsReport) {
    engine::Log::AddSink(std::make_shared<StderrLogSink>());
  } else {
    engine::Log::AddSink(std::make_shared<engine::ConsoleLogSink>());
  }

  if (o.identifier) engine::Application::SetIdentifier(*o.identifier);
  engine::Application::SetPlatform(ToPlatform(o.platform));
  engine::WebSettings::blockingTimeoutSeconds = o.httpTimeout;
  // Headless runs are on the virtual clock: downloads hold the frame instead of costing game
  // time. The window turns this off when it opens.
  engine::WebSettings::holdFramesWhileInFlight = true;
  ApplyConfigServerOptions(o);
  // Declared before everything that keeps files in it, so that it goes last.
  std::optional<ScratchFolder> scratch;
  if (o.script && !o.dataDir) scratch.emplace();
  const auto dataFolder = scratch ? scratch->path()
                                  : engine::ResolveDataFolder(engine::Application::identifier(),
                                                              o.dataDir ? std::optional<std::filesystem::path>(*o.dataDir)
                                                                        : std::nullopt);
  // One game per data folder: a second one would write the same settings and journal under the
  // first one's feet. Held until this process ends, however it ends.
  const engine::DataFolderLock lock = engine::DataFolderLock::Take(dataFolder);
  if (lock.result() == engine::DataFolderLock::Result::HeldElsewhere) {
    std::fprintf(stderr, "rescue: Another Rescue is running with this data folder: %s\n", dataFolder.c_str());
    engine::Log::ClearSinks();
    return kExitFolderInUse;
  }
  engine::Application::SetDataFolder(dataFolder);
  const int rc = RunWithData(o, dataFolder, memory);
  // The journal closes its file before the folder goes.
  if (scratch) sdks::AnalyticsJournal::Reset();
  return rc;
}

}  // namespace rescue::app
