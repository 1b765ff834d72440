#include "crosspromo/cross_promotion_server_controller.h"

#include <utility>

#include "ads/kavo_logs_manager.h"
#include "crosspromo/package_identifier.h"
#include "engine/app/application.h"
#include "engine/app/log.h"
#include "engine/render/picture_loading.h"
#include "engine/web/config_server.h"
#include "engine/web/web_request.h"

namespace kavo {

namespace {

// A listed entry as a log line may show it: short, and without control characters.
std::string Shown(const engine::JsonNode& item) {
  std::string text = item.AsText().value_or("(no text)").substr(0, 80);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

}  // namespace

CrossPromotionServerController::CrossPromotionServerController()
    : storeBaseURL(googleStoreBaseURL), baseURL(engine::ConfigServer::Url("CrossPromotion/")), platform("Android") {}

void CrossPromotionServerController::OnEnable() { GetApps(); }

void CrossPromotionServerController::GetApps() { StartRoutine(GetGroup()); }

bool CrossPromotionServerController::IsGroupName(const std::string& name) const {
  return name == Name1 || name == Name2 || name == Name3 || name == Name4 || name == Name5;
}

engine::Routine CrossPromotionServerController::GetGroup() {
  const std::string& identifier = engine::Application::identifier();
  auto groupRequest = engine::WebRequest::Get(baseURL + controllerName + identifier);
  auto enableRequest = engine::WebRequest::Get(baseURL + controllerName2 + identifier);
  groupRequest->Send();
  co_await groupRequest;
  enableRequest->Send();
  co_await enableRequest;

  if (groupRequest->isHttpError() || groupRequest->isNetworkError()) {
    engine::Log::Error(groupRequest->error());
    co_return;
  }
  group = groupRequest->text();
  IsEnabled = enableRequest->text();
  if (!IsGroupName(group)) {
    engine::Log::Info("PackageName Missmatch");
    co_return;
  }
  if (IsEnabled == "1") {
    StartRoutine(GetJSON());
  } else {
    engine::Log::Info("Cross Promotion Is Disabled From Server Side");
  }
}

engine::Routine CrossPromotionServerController::GetJSON() {
  auto request = engine::WebRequest::Get(baseURL + packagesURL);
  request->Send();
  co_await request;
  if (request->isHttpError() || request->isNetworkError()) {
    engine::Log::Error(request->error());
    co_return;
  }
  const std::optional<engine::JsonNode> document = engine::JsonNode::Parse(request->text());
  const engine::JsonNode list = document ? (*document)[group] : engine::JsonNode{};
  if (!list.IsArray()) {
    engine::Log::Error(packagesURL + " holds no list of apps for " + group);
    co_return;
  }
  StartRoutine(LoadIcons(list, group));
  StartRoutine(LoadInterstitials(list, group));
}

// The routine's arguments are named locals, not temporaries of the co_await expression: some
// compilers destroy such temporaries twice when the awaited routine is a coroutine.
engine::Routine CrossPromotionServerController::LoadIcons(engine::JsonNode jsonNode, std::string) {
  std::vector<AppDetails> loaded;
  PictureKind kind{iconsURL, iconsExtention, "icon Loading start For Package .... ", "Load Cross Promo Icon Error: "};
  engine::Routine load = LoadPictures(std::move(jsonNode), std::move(kind), loaded);
  co_await std::move(load);
  if (!loaded.empty() && _onCrossPromoIconLoaded.HasSubscribers()) _onCrossPromoIconLoaded.Raise(loaded);
}

engine::Routine CrossPromotionServerController::LoadInterstitials(engine::JsonNode jsonNode, std::string) {
  std::vector<AppDetails> loaded;
  PictureKind kind{InterStitialURL, InterStitialExtention, "interstitial Loading start For Package .... ", "LoadInterstitials: "};
  engine::Routine load = LoadPictures(std::move(jsonNode), std::move(kind), loaded);
  co_await std::move(load);
  if (!loaded.empty() && _onInterstitialLoaded.HasSubscribers()) _onInterstitialLoaded.Raise(loaded);
}

engine::Routine CrossPromotionServerController::LoadPictures(engine::JsonNode jsonNode, PictureKind kind,
                                                             std::vector<AppDetails>& loaded) {
  const std::vector<engine::JsonNode> items = jsonNode.Items();
  for (const engine::JsonNode& item : items) {
    const std::string p = item.IsString() ? item.AsText().value_or("") : std::string();
    if (p == engine::Application::identifier()) continue;
    // The name goes into an address and a store link: anything but a plain identifier is dropped.
    if (!IsPlainPackageIdentifier(p)) {
      KavoLogsManager::DebugLogError(*this, "Skipped a listed package that is not a plain identifier: " + Shown(item));
      continue;
    }
    KavoLogsManager::DebugLog(*this, kind.startLine + p);
    auto request = engine::WebRequest::Get(baseURL + kind.folder + p + kind.extension);
    request->Send();
    co_await request;
    if (request->isNetworkError() || request->isHttpError()) {
      KavoLogsManager::DebugLog(*this, kind.errorLine + request->error());
      continue;
    }
    // A new buffer per picture; the decoder gives it the picture's own size.
    texture = std::make_shared<engine::Texture>();
    texture->name = p;
    texture->width = 100;
    texture->height = 100;
    std::string error;
    if (!engine::LoadImage(*texture, request->data(), error)) {
      KavoLogsManager::DebugLog(*this, kind.errorLine + p + ": " + error);
      continue;
    }
    loaded.push_back(AppDetails{storeBaseURL + p, p, engine::SpriteOf(texture)});
  }
}

}  // namespace kavo
