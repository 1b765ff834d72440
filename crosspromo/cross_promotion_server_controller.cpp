/*
 * Fetches the promoted apps in stages and raises one notification for the icons and one for the
 * interstitial pictures. GetGroup asks for the app's group and enable answers, GetJSON for the
 * list, and then LoadIcons and LoadInterstitials each run LoadPictures with their own PictureKind.
 * The decisions and log lines sit in plain helpers shared by these routines and FetchWith, so a
 * fetch with supplied answers takes the same choices. The group must be stored before the list is
 * read, because it is the key of the list.
 */
#include "crosspromo/cross_promotion_server_controller.h"

#include <cmath>
#include <utility>

#include "engine/app/application.h"
#include "engine/app/log.h"
#include "engine/render/picture_loading.h"
#include "engine/web/config_server.h"
#include "engine/web/web_request.h"
#include "engine/web/web_settings.h"
#include "package/kavo_logs_manager.h"
#include "package/package_identifier.h"

namespace kavo {

namespace {

// A listed entry as a log line may show it: short, and without control characters.
std::string Shown(const engine::JsonNode& item) {
  // Cuts to 80 bytes, then replaces control characters one by one. The cast to unsigned char
  // matters where char is signed: bytes from 0x80 up would otherwise be negative, pass the test
  // below 0x20 and turn into question marks.
  std::string text = item.AsText().value_or("(no text)").substr(0, 80);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

// Naming this many left-out apps says what was cut; a list of thousands would only flood the log.
constexpr std::size_t kLeftOutNamed = 50;

// Rounds up, so 99.2 gives 100, and never goes below one pixel: 0.5, zero, a negative side or a
// NaN all give 1.
int PixelsOf(float side) { return side >= 1 ? static_cast<int>(std::ceil(side)) : 1; }

}  // namespace

CrossPromotionServerController::CrossPromotionServerController()
    : storeBaseURL(googleStoreBaseURL), baseURL(engine::ConfigServer::Url("CrossPromotion/")), platform("Android") {}

void CrossPromotionServerController::OnEnable() { GetApps(); }

void CrossPromotionServerController::GetApps() { StartRoutine(GetGroup()); }

bool CrossPromotionServerController::IsGroupName(const std::string& name) const {
  return name == Name1 || name == Name2 || name == Name3 || name == Name4 || name == Name5;
}

CrossPromotionAnswer CrossPromotionAnswer::Of(const engine::WebRequest& request) {
  return CrossPromotionAnswer{request.isHttpError() || request.isNetworkError(), request.error(), request.data()};
}

// The values are matched to PictureKind's fields by position, so a change of the order there must
// be made here and in InterstitialKind too.
CrossPromotionServerController::PictureKind CrossPromotionServerController::IconKind() const {
  return {iconsURL, iconsExtention, "icon Loading start For Package .... ", "Load Cross Promo Icon Error: ", iconDrawnSize};
}

CrossPromotionServerController::PictureKind CrossPromotionServerController::InterstitialKind() const {
  return {InterStitialURL, InterStitialExtention, "interstitial Loading start For Package .... ", "LoadInterstitials: ",
          interstitialDrawnSize};
}

// Decides whether the fetch goes on: true needs a group answer that did not fail, one of the five
// known group names and an enable text of exactly "1".
bool CrossPromotionServerController::TakeGroupAnswers(const CrossPromotionAnswer& groupAnswer,
                                                      const CrossPromotionAnswer& enableAnswer) {
  if (groupAnswer.failed) {
    engine::Log::Error(groupAnswer.error);
    return false;
  }
  // Both answers are stored before they are judged, so group and IsEnabled show what the server
  // said even when the fetch stops here. TakeAppList and the preview read them later.
  group = groupAnswer.text();
  IsEnabled = enableAnswer.text();
  if (!IsGroupName(group)) {
    engine::Log::Info("PackageName Missmatch");
    return false;
  }
  if (IsEnabled != "1") {
    engine::Log::Info("Cross Promotion Is Disabled From Server Side");
    return false;
  }
  return true;
}

std::optional<engine::JsonNode> CrossPromotionServerController::TakeAppList(const CrossPromotionAnswer& listAnswer) {
  if (listAnswer.failed) {
    engine::Log::Error(listAnswer.error);
    return std::nullopt;
  }
  const std::optional<engine::JsonNode> document = engine::JsonNode::Parse(listAnswer.text());
  // Text that does not parse is replaced by a default node, so it goes through the same array
  // check as a document without a list for this group.
  const engine::JsonNode list = document ? (*document)[group] : engine::JsonNode{};
  if (!list.IsArray()) {
    engine::Log::Error(packagesURL + " holds no list of apps for " + group);
    return std::nullopt;
  }
  const std::vector<engine::JsonNode> items = list.Items();
  // AppsTaken keeps a leading part of the list, so its size is also the index of the first entry
  // left out.
  const std::size_t taken = AppsTaken(list).size();
  if (taken < items.size()) {
    std::string leftOut;
    // With 20 entries taken out of 120, this names entries 20 to 69, and the next line adds " and
    // 50 more".
    for (std::size_t i = taken; i < items.size() && i < taken + kLeftOutNamed; ++i) leftOut += (i > taken ? ", " : "") + Shown(items[i]);
    if (items.size() - taken > kLeftOutNamed) leftOut += " and " + std::to_string(items.size() - taken - kLeftOutNamed) + " more";
    KavoLogsManager::DebugLog(*this, group + " lists more than " + std::to_string(kMaxPromotedApps) + " apps; the first " +
                                         std::to_string(kMaxPromotedApps) + " are promoted, " +
                                         std::to_string(items.size() - taken) + " left out: " + leftOut);
  }
  // The whole list is returned, not the shortened one; LoadPictures and FetchWith apply AppsTaken
  // themselves.
  return list;
}

// An item that is not a string is judged as an empty text.
bool CrossPromotionServerController::IsOtherApp(const engine::JsonNode& item) {
  const std::string p = item.IsString() ? item.AsText().value_or("") : std::string();
  return p != engine::Application::identifier() && IsPlainPackageIdentifier(p);
}

// The limit counts only apps that can be promoted. The app's own entry and malformed ones stay in
// the result without using up a place. With a limit of 3, the list A, own app, B, C, D is cut
// after C and keeps four entries; a list that does not reach the limit comes back whole.
std::vector<engine::JsonNode> CrossPromotionServerController::AppsTaken(const engine::JsonNode& list) const {
  std::vector<engine::JsonNode> items = list.Items();
  int apps = 0;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (IsOtherApp(items[i]) && ++apps == kMaxPromotedApps) {
      items.resize(i + 1);
      break;
    }
  return items;
}

// Gives the package to fetch, or nullopt for an entry to skip. The app's own entry is skipped
// silently, a malformed one with an error line. The tests must agree with IsOtherApp, or the limit
// would count apps that are then not loaded.
std::optional<std::string> CrossPromotionServerController::PackageToLoad(const engine::JsonNode& item, const PictureKind& kind) {
  const std::string p = item.IsString() ? item.AsText().value_or("") : std::string();
  if (p == engine::Application::identifier()) return std::nullopt;
  // The name goes into an address and a store link: anything but a plain identifier is dropped.
  if (!IsPlainPackageIdentifier(p)) {
    KavoLogsManager::DebugLogError(*this, "Skipped a listed package that is not a plain identifier: " + Shown(item));
    return std::nullopt;
  }
  KavoLogsManager::DebugLog(*this, kind.startLine + p);
  return p;
}

// Plain joining with nothing put in between, so the folder must bring its closing slash and the
// extension its dot.
std::string CrossPromotionServerController::PictureUrl(const std::string& package, const PictureKind& kind) const {
  return baseURL + kind.folder + package + kind.extension;
}

engine::PictureFit CrossPromotionServerController::FitOf(const std::string& package, const PictureKind& kind) const {
  return {package, PixelsOf(kind.drawnSize.x), PixelsOf(kind.drawnSize.y)};
}

// A failed download costs only this one picture: callers log it here and go on to the next entry.
bool CrossPromotionServerController::PictureFailed(const PictureKind& kind, const CrossPromotionAnswer& answer) {
  if (answer.failed) KavoLogsManager::DebugLog(*this, kind.errorLine + answer.error);
  return answer.failed;
}

std::optional<AppDetails> CrossPromotionServerController::TakePicture(const std::string& p, const PictureKind& kind,
                                                                      engine::DecodedPicture decoded) {
  // A missing texture means that the decoding failed; the app is then left out of the
  // notification.
  if (!decoded.texture) {
    KavoLogsManager::DebugLog(*this, kind.errorLine + p + ": " + decoded.error);
    return std::nullopt;
  }
  // A new buffer per picture, of the picture's own size brought down to its drawn size.
  texture = std::move(decoded.texture);
  return AppDetails{storeBaseURL + p, p, engine::SpriteOf(texture)};
}

engine::Routine CrossPromotionServerController::GetGroup() {
  // One deadline serves the whole fetch, since GetJSON and LoadPictures use the same deadline_. If
  // 30 seconds are allowed and these two answers take 10, the list and all pictures share the
  // remaining 20.
  deadline_ = engine::Deadline::FromNow(engine::WebSettings::blockingTimeoutSeconds);
  const std::string& identifier = engine::Application::identifier();
  auto groupRequest = engine::WebRequest::Get(baseURL + controllerName + identifier);
  auto enableRequest = engine::WebRequest::Get(baseURL + controllerName2 + identifier);
  groupRequest->SetDeadline(deadline_);
  enableRequest->SetDeadline(deadline_);
  groupRequest->Send();
  co_await groupRequest;
  // Sent only once the group request has ended, and even if that one failed; the two answers are
  // judged together below.
  enableRequest->Send();
  co_await enableRequest;
  if (TakeGroupAnswers(CrossPromotionAnswer::Of(*groupRequest), CrossPromotionAnswer::Of(*enableRequest))) StartRoutine(GetJSON());
}

engine::Routine CrossPromotionServerController::GetJSON() {
  auto request = engine::WebRequest::Get(baseURL + packagesURL);
  request->SetDeadline(deadline_);
  // The list and the pictures are kept between runs and only revalidated; the two controller
  // answers are a few bytes, where a 304 would save nothing.
  request->UseHttpCache();
  request->Send();
  co_await request;
  const std::optional<engine::JsonNode> list = TakeAppList(CrossPromotionAnswer::Of(*request));
  if (!list) co_return;
  // Both loads are started without waiting, so they run side by side. They take the list by value
  // because this routine, which owns it, ends right away.
  StartRoutine(LoadIcons(*list, group));
  StartRoutine(LoadInterstitials(*list, group));
}

// The routine's arguments are named locals, not temporaries of the co_await expression: some
// compilers destroy such temporaries twice when the awaited routine is a coroutine.
engine::Routine CrossPromotionServerController::LoadIcons(engine::JsonNode jsonNode, std::string) {
  // LoadPictures fills this vector through a reference. That holds because this routine waits for
  // it to end, which keeps the vector alive.
  std::vector<AppDetails> loaded;
  PictureKind kind = IconKind();
  engine::Routine load = LoadPictures(std::move(jsonNode), std::move(kind), loaded);
  co_await std::move(load);
  // Raised once, after every entry has been tried, and not at all when no picture loaded, so
  // subscribers get no empty list from here.
  if (!loaded.empty() && _onCrossPromoIconLoaded.HasSubscribers()) _onCrossPromoIconLoaded.Raise(loaded);
}

engine::Routine CrossPromotionServerController::LoadInterstitials(engine::JsonNode jsonNode, std::string) {
  std::vector<AppDetails> loaded;
  PictureKind kind = InterstitialKind();
  engine::Routine load = LoadPictures(std::move(jsonNode), std::move(kind), loaded);
  co_await std::move(load);
  if (!loaded.empty() && _onInterstitialLoaded.HasSubscribers()) _onInterstitialLoaded.Raise(loaded);
}

// Loads one picture at a time, so `loaded` keeps the order of the server's list. Whatever goes
// wrong with an entry only moves the loop on to the next one.
engine::Routine CrossPromotionServerController::LoadPictures(engine::JsonNode jsonNode, PictureKind kind,
                                                             std::vector<AppDetails>& loaded) {
  const std::vector<engine::JsonNode> items = AppsTaken(jsonNode);
  for (const engine::JsonNode& item : items) {
    const std::optional<std::string> p = PackageToLoad(item, kind);
    if (!p) continue;
    auto request = engine::WebRequest::Get(PictureUrl(*p, kind));
    // Past the fetch's deadline the request fails at once as timed out, without going out.
    request->SetDeadline(deadline_);
    request->UseHttpCache();
    request->Send();
    co_await request;
    // The body is moved, not copied: a large picture costs the main thread no copy.
    CrossPromotionAnswer answer{request->isHttpError() || request->isNetworkError(), request->error(), request->TakeData()};
    // The answer now holds all that is needed, so the request is let go before the wait for the
    // decoding.
    request.reset();
    if (PictureFailed(kind, answer)) continue;
    // Decoded off the main thread; the frame waits for it on the virtual clock, as for a download.
    auto decode = engine::PictureDecode::Start(std::move(answer.data), FitOf(*p, kind), deadline_);
    // A named wait, not a temporary of the co_await expression (see LoadIcons).
    engine::Until decoded([decode] { return decode->EndIfPastDeadline(); });
    co_await std::move(decoded);
    engine::DecodedPicture picture{decode->texture(), decode->error()};
    decode.reset();
    if (std::optional<AppDetails> app = TakePicture(*p, kind, std::move(picture))) loaded.push_back(std::move(*app));
  }
}

// The same fetch without routines or network: `answer` supplies each result directly, and
// everything, notifications included, is done on return. It is called for the group, the enable
// answer, the list, the icons and then the interstitial pictures. The fetch's deadline is not
// applied.
void CrossPromotionServerController::FetchWith(const Answerer& answer) {
  const std::string& identifier = engine::Application::identifier();
  const CrossPromotionAnswer groupAnswer = answer(baseURL + controllerName + identifier);
  // Asked for before the group is judged, as in GetGroup, so the requests match those of the
  // routines.
  const CrossPromotionAnswer enableAnswer = answer(baseURL + controllerName2 + identifier);
  if (!TakeGroupAnswers(groupAnswer, enableAnswer)) return;
  const std::optional<engine::JsonNode> list = TakeAppList(answer(baseURL + packagesURL));
  if (!list) return;
  const std::vector<engine::JsonNode> items = AppsTaken(*list);
  // The two loads run side by side in the game; each notifies on its own, icons first here.
  const std::pair<PictureKind, sdks::Event<std::vector<AppDetails>>*> loads[] = {
      {IconKind(), &_onCrossPromoIconLoaded}, {InterstitialKind(), &_onInterstitialLoaded}};
  for (const auto& [kind, notification] : loads) {
    // A fresh list for each kind, so the interstitial notification carries no icons.
    std::vector<AppDetails> loaded;
    for (const engine::JsonNode& item : items) {
      const std::optional<std::string> p = PackageToLoad(item, kind);
      if (!p) continue;
      const CrossPromotionAnswer picture = answer(PictureUrl(*p, kind));
      if (PictureFailed(kind, picture)) continue;
      // Decoded in place, so this picture is finished before the next one is asked for.
      if (std::optional<AppDetails> app = TakePicture(*p, kind, engine::DecodePicture(picture.data, FitOf(*p, kind))))
        loaded.push_back(std::move(*app));
    }
    if (!loaded.empty() && notification->HasSubscribers()) notification->Raise(loaded);
  }
}

}  // namespace kavo
