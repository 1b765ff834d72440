#pragma once
// What the app knows about itself and its host: package identifier, platform, links, quitting,
// frame-rate target. Process-wide; set up once by main() (or a test) before the first frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Platform { Linux, Android, WebPlayer };

std::string_view PlatformName(Platform p);

// Opens links. The headless opener only logs; the window's opener starts xdg-open with the link
// as a single argument (never through a shell).
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

class LoggingLinkOpener : public LinkOpener {
 public:
  void Open(const std::string& url) override;
};

// When the opener cannot be started, or ends in failure (xdg-open finds no browser), the
// person is told on screen and in the log: "No browser found to open <link>". `program` is the
// opener to start, found through PATH.
class XdgLinkOpener : public LinkOpener {
 public:
  static constexpr std::string_view kNoBrowser = "No browser found to open ";

  explicit XdgLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  void Open(const std::string& url) override;

 private:
  std::string program_;
};

class Application {
 public:
  static const std::string& identifier();
  static void SetIdentifier(std::string id);
  static Platform platform();
  static void SetPlatform(Platform p);

  // Only http, https and market links are opened; anything else is refused with a warning.
  static void OpenURL(const std::string& url);
  static void SetLinkOpener(std::shared_ptr<LinkOpener> opener);
  static const std::vector<std::string>& openedLinks();  // every link handed to the opener
  static void ClearOpenedLinks();

  static void Quit();
  static bool quitRequested();
  static void ResetQuit();

  // The folder that holds stored settings and journals (set by main() or a test).
  static const std::filesystem::path& dataFolder();
  static void SetDataFolder(std::filesystem::path folder);

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine
