#include "crosspromo/cross_promotion_preview.h"

#include <memory>

#include "ads/kavo_logs_manager.h"
#include "engine/app/application.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/web/config_server.h"

namespace kavo {

namespace {

constexpr std::string_view kGatePrefix = "KavoLogsManager: ";

std::vector<CrossPromotionPreview::Picture> PicturesOf(const std::vector<AppDetails>& apps) {
  std::vector<CrossPromotionPreview::Picture> pictures;
  for (const AppDetails& app : apps)
    pictures.push_back({app.packageName, app.url, app.icon ? app.icon->width : 0, app.icon ? app.icon->height : 0});
  return pictures;
}

}  // namespace

bool CrossPromotionPreview::Logged(std::string_view fragment) const {
  for (const Line& line : lines)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

CrossPromotionPreview PreviewCrossPromotion(const std::string& identifier, const CrossPromotionContent& content) {
  CrossPromotionPreview preview;
  if (engine::Engine::TryCurrent()) {
    preview.lines.push_back({true, "PreviewCrossPromotion: an engine is running; a preview needs a program of its own"});
    return preview;
  }

  const bool wasOffline = engine::ConfigServer::offline;
  engine::ConfigServer::offline = true;  // whatever happens, nothing is sent
  const std::string wasIdentifier = engine::Application::identifier();
  engine::Application::SetIdentifier(identifier);
  auto sink = std::make_shared<engine::MemoryLogSink>();
  engine::Log::AddSink(sink);
  CrossPromotionServerController::_onCrossPromoIconLoaded.Clear();
  CrossPromotionServerController::_onInterstitialLoaded.Clear();
  {
    engine::Engine engine;
    CrossPromotionServerController* controller = nullptr;
    engine.CreateScene("Splash", [&](engine::Scene& s) {
      s.CreateObject("KavoAllPlugins").AddComponent<KavoLogsManager>()._DebugLog = true;
      // Inactive, so that it does not start a fetch of its own.
      engine::GameObject& holder = s.CreateObject("CrossPromotionServerController");
      holder.SetActive(false);
      controller = &holder.AddComponent<CrossPromotionServerController>();
    });
    sink->Mark();

    auto iconToken = CrossPromotionServerController::_onCrossPromoIconLoaded.Subscribe([&](const std::vector<AppDetails>& apps) {
      preview.iconsLoaded = true;
      preview.icons = PicturesOf(apps);
    });
    auto interstitialToken = CrossPromotionServerController::_onInterstitialLoaded.Subscribe([&](const std::vector<AppDetails>& apps) {
      preview.interstitialsLoaded = true;
      preview.interstitials = PicturesOf(apps);
    });
    const std::string base = engine::ConfigServer::Url("");
    controller->FetchWith([&](const std::string& url) {
      const std::string path = url.compare(0, base.size(), base) == 0 ? url.substr(base.size()) : url;
      preview.requested.push_back(path);
      return content(path);
    });
    CrossPromotionServerController::_onCrossPromoIconLoaded.Unsubscribe(iconToken);
    CrossPromotionServerController::_onInterstitialLoaded.Unsubscribe(interstitialToken);
    preview.group = controller->group;
    preview.enabled = controller->IsEnabled;
  }
  for (const engine::LogLine& line : sink->Lines()) {
    std::string_view text = line.text;
    if (text.substr(0, kGatePrefix.size()) == kGatePrefix) text.remove_prefix(kGatePrefix.size());
    preview.lines.push_back({line.level == engine::LogLevel::Error, std::string(text)});
  }
  engine::Log::RemoveSink(sink);
  CrossPromotionServerController::_onCrossPromoIconLoaded.Clear();
  CrossPromotionServerController::_onInterstitialLoaded.Clear();
  engine::Application::SetIdentifier(wasIdentifier);
  engine::ConfigServer::offline = wasOffline;
  return preview;
}

}  // namespace kavo
