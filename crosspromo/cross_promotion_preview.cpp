/*
 * Runs the server controller's own FetchWith on a temporary engine and collects what it asked for,
 * logged and notified. PreviewCrossPromotion sets up the sandbox, identifier, engine and
 * subscriptions before the fetch, since the fetch works with all of them. The caller's content
 * function answers each request, and PicturesOf turns the apps of each notification into plain
 * sizes and names that outlast the engine. The identifier is put back at the end.
 */
#include "crosspromo/cross_promotion_preview.h"

#include <memory>

#include "engine/app/application.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/web/config_server.h"
#include "package/kavo_logs_manager.h"
#include "package/preview_sandbox.h"

namespace kavo {

namespace {


std::vector<CrossPromotionPreview::Picture> PicturesOf(const std::vector<AppDetails>& apps) {
  std::vector<CrossPromotionPreview::Picture> pictures;
  for (const AppDetails& app : apps) {
    // The picture file's own size: the game keeps a large one at its drawn size, but the
    // file is what its author sent.
    const engine::Texture* file = app.icon ? app.icon->texture.get() : nullptr;
    // A file size of zero counts as unknown, and the sprite's size is used instead. A 1024 wide
    // file kept at 128 is reported as 1024; an app without a picture as 0 by 0.
    const bool fromFile = file && file->sourceWidth > 0;
    pictures.push_back({app.packageName, app.url, fromFile ? file->sourceWidth : app.icon ? app.icon->width : 0,
                        fromFile ? file->sourceHeight : app.icon ? app.icon->height : 0});
  }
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
  // Checked before anything global is touched, so this return has nothing to put back.
  if (PreviewSandbox::EngineRunning()) {
    preview.lines.push_back({true, "PreviewCrossPromotion: an engine is running; a preview needs a program of its own"});
    return preview;
  }

  PreviewSandbox sandbox;
  const std::string wasIdentifier = engine::Application::identifier();
  engine::Application::SetIdentifier(identifier);
  // Earlier subscribers are dropped so that they do not receive the preview's apps. They are not
  // restored afterwards; a caller that needs them must subscribe again.
  CrossPromotionServerController::_onCrossPromoIconLoaded.Clear();
  CrossPromotionServerController::_onInterstitialLoaded.Clear();
  {
    // The engine lives only in this block. The controller belongs to its scene, so group and
    // enabled are copied out before the block ends.
    engine::Engine engine;
    CrossPromotionServerController* controller = nullptr;
    engine.CreateScene("Splash", [&](engine::Scene& s) {
      s.CreateObject("KavoAllPlugins").AddComponent<KavoLogsManager>()._DebugLog = true;
      // Inactive, so that it does not start a fetch of its own.
      engine::GameObject& holder = s.CreateObject("CrossPromotionServerController");
      holder.SetActive(false);
      controller = &holder.AddComponent<CrossPromotionServerController>();
    });
    sandbox.Mark();

    // Both subscriptions must be in place before the fetch: it raises a notification only when
    // someone is subscribed, and iconsLoaded would otherwise stay false.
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
      // Cuts the server's base off the front, leaving for example "CrossPromotion/MoreApps.json".
      // An address that does not begin with the base is passed on whole.
      const std::string path = url.compare(0, base.size(), base) == 0 ? url.substr(base.size()) : url;
      preview.requested.push_back(path);
      return content(path);
    });
    CrossPromotionServerController::_onCrossPromoIconLoaded.Unsubscribe(iconToken);
    CrossPromotionServerController::_onInterstitialLoaded.Unsubscribe(interstitialToken);
    preview.group = controller->group;
    preview.enabled = controller->IsEnabled;
  }
  sandbox.CopyLines(preview.lines, /*packageOnly=*/false);
  CrossPromotionServerController::_onCrossPromoIconLoaded.Clear();
  CrossPromotionServerController::_onInterstitialLoaded.Clear();
  engine::Application::SetIdentifier(wasIdentifier);
  return preview;
}

}  // namespace kavo
