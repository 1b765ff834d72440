/*
 * Keeps the app's process-wide facts in one static object that the static methods read and write
 * without a lock. OpenURL checks a link's scheme, records the link and hands it to the current
 * opener. The xdg opener starts a separate program and leaves the wait for its end to a detached
 * thread, which sends a failure back through the main thread queue.
 */
#include "engine/app/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "engine/app/log.h"
#include "engine/app/main_thread_queue.h"
#include "engine/ui/notice.h"

extern char** environ;

namespace engine {

namespace {
struct AppState {
  std::string identifier = RESCUE_IDENTIFIER;
  Platform platform = Platform::Linux;
  std::shared_ptr<LinkOpener> opener = std::make_shared<LoggingLinkOpener>();
  std::vector<std::string> opened;
  bool quit = false;
  int targetFrameRate = -1;
  std::filesystem::path dataFolder;
};
AppState& S() {
  static AppState s;
  return s;
}
bool AllowedScheme(const std::string& url) {
  for (const char* scheme : {"http://", "https://", "market://"})
    if (url.rfind(scheme, 0) == 0) return true;
  return false;
}
}  // namespace

std::string_view PlatformName(Platform p) {
  switch (p) {
    case Platform::Linux: return "Linux";
    case Platform::Android: return "Android";
    case Platform::WebPlayer: return "WebPlayer";
  }
  return "Linux";
}

void LoggingLinkOpener::Open(const std::string& url) { Log::Info("Open link: " + url); }

void XdgLinkOpener::Open(const std::string& url) {
  Log::Info("Open link: " + url);
  // The argument list takes non-const pointers, so the program name is copied into a string that
  // can be written.
  std::string program = program_;
  std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Returns an error number instead of setting errno; anything but 0 means no child was started,
  // so there is nothing to wait for.
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    Log::Warning("Could not start " + program + " for " + url);
    Notice::Post(std::string(kNoBrowser) + url);
    return;
  }
  // Reap it without holding the frame; a failure is told on the main thread.
  std::thread([pid, url] {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return;
    // Only a normal exit with status 0 counts as success; a child ended by a signal also leads to
    // the notice.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    MainThreadQueue::Instance().Post([url] { Notice::Post(std::string(kNoBrowser) + url); });
  }).detach();
}

const std::string& Application::identifier() { return S().identifier; }
void Application::SetIdentifier(std::string id) { S().identifier = std::move(id); }
Platform Application::platform() { return S().platform; }
void Application::SetPlatform(Platform p) { S().platform = p; }

void Application::OpenURL(const std::string& url) {
  if (!AllowedScheme(url)) {
    Log::Warning("Refused to open link with an unsupported scheme: " + url);
    return;
  }
  // Recorded before the opener runs and even when none is set; refused links never get here.
  S().opened.push_back(url);
  if (S().opener) S().opener->Open(url);
}

void Application::SetLinkOpener(std::shared_ptr<LinkOpener> opener) { S().opener = std::move(opener); }
const std::vector<std::string>& Application::openedLinks() { return S().opened; }
void Application::ClearOpenedLinks() { S().opened.clear(); }

void Application::Quit() {
  // Repeated requests log one line until ResetQuit clears the flag.
  if (!S().quit) Log::Info("Application quit requested");
  S().quit = true;
}
bool Application::quitRequested() { return S().quit; }
void Application::ResetQuit() { S().quit = false; }

const std::filesystem::path& Application::dataFolder() { return S().dataFolder; }
void Application::SetDataFolder(std::filesystem::path folder) { S().dataFolder = std::move(folder); }

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

}  // namespace engine
