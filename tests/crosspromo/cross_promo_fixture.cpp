/*
 * Runs the cross promotion's client, server and interstitial components in a small menu scene
 * against a loopback server, so tests can watch real requests and decoded pictures. The
 * constructor turns process-wide settings towards the test, and the destructor puts back the
 * identifier, base address and body limit. A test first fills the server, with ServeUsualContent
 * or answers of its own, and then calls Start, which builds the scene and steps it through the
 * requests. The pixel and event readers make sense only after that, as they look at objects the
 * build created and at the shared journal.
 */
#include "tests/crosspromo/cross_promo_fixture.h"

#include "analytics/kavo_analytics_manager.h"
#include "crosspromo/icon_animation.h"
#include "engine/app/application.h"
#include "engine/ui/ui_builder.h"
#include "engine/web/config_server.h"
#include "engine/web/web_settings.h"
#include "package/kavo_logs_manager.h"
#include "sdks/analytics_journal.h"
#include "tests/support/test_pictures.h"

namespace rescue::testing {

namespace {

// These lists are static and outlive a scene, so a handler left by one test would still be called
// in the next. They are cleared both before and after each test.
void ClearNotifications() {
  kavo::CrossPromotionServerController::_onCrossPromoIconLoaded.Clear();
  kavo::CrossPromotionServerController::_onInterstitialLoaded.Clear();
  kavo::CrossPromoInterstitial::_onAdLoaded.Clear();
  kavo::CrossPromoInterstitial::_onAdOpening.Clear();
  kavo::CrossPromoInterstitial::_onAdClosed.Clear();
}

// Pictures are told apart by one pixel, since each served picture has its own colour. A missing
// sprite, missing pixels and an empty picture all give 0, so 0 reads as nothing shown.
std::uint32_t FirstPixel(const std::shared_ptr<engine::Sprite>& sprite) {
  if (!sprite) return 0;
  const auto* pixels = sprite->shownPixels();
  return pixels && !pixels->empty() ? pixels->front() : 0;
}

LoopbackServer::Answer Picture(std::string bytes, const char* type) {
  LoopbackServer::Answer a = LoopbackServer::Body(std::move(bytes));
  a.contentType = type;
  return a;
}

}  // namespace

// The saved values are read in the initialiser list, before the body overwrites the settings they
// come from.
CrossPromoTest::CrossPromoTest()
    : savedIdentifier_(engine::Application::identifier()),
      savedBase_(engine::ConfigServer::baseUrl),
      savedCap_(engine::WebSettings::maxBodyBytes) {
  ClearNotifications();
  sdks::AnalyticsJournal::Reset();
  engine::Application::ClearOpenedLinks();
  engine::Application::SetIdentifier(kOwn);
  engine::ConfigServer::baseUrl = server.Url("/");
  engine::ConfigServer::offline = false;
  engine::WebSettings::holdFramesWhileInFlight = true;
}

// The journal and the handlers are static, so they are emptied again here to leave nothing of this
// test's scene for the next one.
CrossPromoTest::~CrossPromoTest() {
  engine::WebSettings::holdFramesWhileInFlight = false;
  engine::WebSettings::maxBodyBytes = savedCap_;
  engine::ConfigServer::baseUrl = savedBase_;
  engine::Application::SetIdentifier(savedIdentifier_);
  engine::Application::ClearOpenedLinks();
  sdks::AnalyticsJournal::Reset();
  ClearNotifications();
}

// The group answer selects Group2 from the list, so com.other.one in Group1 must not be used. The
// game's own entry stands between the two others, and its pictures are served as well: if it were
// wrongly taken, its colour would show up instead of a failed request.
void CrossPromoTest::ServeUsualContent() {
  server.Set(kGroupPath, LoopbackServer::Body("Group2"));
  server.Set(kEnablePath, LoopbackServer::Body("1"));
  const std::string list = std::string(R"({"Group1":["com.other.one"],"Group2":[")") + kAlpha + R"(",")" + kOwn +
                           R"(",")" + kBeta + R"("]})";
  server.Set(kListPath, LoopbackServer::Body(list));
  server.Set(IconPath(kAlpha), Picture(PngOf(24, 24, kAlphaIcon), "image/png"));
  server.Set(IconPath(kBeta), Picture(PngOf(24, 24, kBetaIcon), "image/png"));
  server.Set(IconPath(kOwn), Picture(PngOf(24, 24, kOwnIcon), "image/png"));
  server.Set(PicturePath(kAlpha), Picture(JpegOf(64, 36, kAlphaPicture), "image/jpeg"));
  server.Set(PicturePath(kBeta), Picture(JpegOf(64, 36, kBetaPicture), "image/jpeg"));
  server.Set(PicturePath(kOwn), Picture(JpegOf(64, 36, kOwnIcon), "image/jpeg"));
}

// The builder hands raw pointers to scene objects to the fixture's members, which stay valid only
// as long as the scene does. Fields such as _interstitialPanel and _installButton are wired by
// hand because no scene file fills them here.
void CrossPromoTest::Build() {
  engine.CreateScene("MainMenu", [this](engine::Scene& s) {
    engine::GameObject& root = s.CreateObject("KavoAllPlugins");
    root.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
    root.AddComponent<kavo::KavoAnalyticsManager>();
    house = &root.AddComponent<kavo::CrossPromoInterstitial>();
    engine::GameObject& houseCanvas = root.CreateChild("crossPromoInterstitialCanvas");
    engine::UiPlace(houseCanvas, {0.5f, 0.5f}, {}, {1280, 720});
    houseCanvas.AddComponent<engine::Canvas>();
    housePanel = &engine::UiPanel(houseCanvas, "_interstitialPanel", {0.5f, 0.5f}, {}, {1280, 720});
    house->_interstitialPanel = housePanel;
    house->_adImage = engine::UiPanel(*housePanel, "_adImage", {0.5f, 0.5f}, {}, {1000, 560}).GetComponent<engine::Image>();
    installButton = &engine::UiButton(*housePanel, "OnClick", "INSTALL", {0.5f, 1}, {0, -50}, {300, 70});
    house->_installButton = installButton;
    // A local copy lets the click handler capture the component itself, without going through the
    // fixture's member on each click.
    kavo::CrossPromoInterstitial* h = house;
    closeButton = &engine::UiButton(*housePanel, "hideInterstitial", "X", {1, 0}, {-40, 40}, {56, 56}, [h] { h->hideInterstitial(); });
    // The ad starts closed, so a test that finds this panel active knows that something opened it.
    housePanel->SetActive(false);

    engine::GameObject& promo = s.CreateObject("CrossPromotion");
    icons = &promo.AddComponent<kavo::CrossPromoClientController>();
    fetch = &promo.AddComponent<kavo::CrossPromotionServerController>();
    // One row per screen, with both YES and NO among them, so shown and hidden cases can be
    // tested. Each row has its own position, and none is the {300, 300} at which the panel is
    // built below, so a panel that was never placed can be recognised.
    icons->_crossPromoModel = {
        {kavo::ScreeName::MainMenu, kavo::StatusOfCrossButtonShow::YES, {130, 390, 0}, {150, 150}},
        {kavo::ScreeName::Loading, kavo::StatusOfCrossButtonShow::NO, {1150, 600, 0}, {120, 120}},
        {kavo::ScreeName::GamePlay, kavo::StatusOfCrossButtonShow::YES, {80, 200, 0}, {110, 110}},
        {kavo::ScreeName::ItemSelection, kavo::StatusOfCrossButtonShow::NO, {1160, 200, 0}, {90, 90}},
    };
    engine::GameObject& canvas = promo.CreateChild("crossPromoCanvas");
    engine::UiPlace(canvas, {0.5f, 0.5f}, {}, {1280, 720});
    canvas.AddComponent<engine::Canvas>();
    iconPanel = &engine::UiPanel(canvas, "_CrossPromoPannel", {0, 0}, {300, 300}, {150, 150}, {0, 0, 0, 0});
    icons->_CrossPromoPannel = iconPanel;
    iconButton = &engine::UiButton(*iconPanel, "OnClick", "", {0.5f, 0.5f}, {}, {130, 130});
    iconButton->gameObject().AddComponent<kavo::IconAnimation>();
    icons->_crossPromoBtn = iconButton;
    badge = engine::UiPanel(*iconPanel, "_Bagde", {1, 0}, {-18, 18}, {44, 28}).GetComponent<engine::Image>();
    icons->_Bagde = badge;
    kavo::CrossPromoClientController* c = icons;
    hideButton = &engine::UiButton(*iconPanel, "HideBtnClick", "x", {0, 0}, {14, 14}, {30, 30}, [c] { c->HideBtnClick(); }).gameObject();
    icons->_hideButton = hideButton;
  });
}

// Content has to be on the server before this call, as the frames send the requests. Three
// documents, two icons and two interstitials make seven answers, so twelve frames leave some to
// spare even if they come strictly in turn.
void CrossPromoTest::Start() {
  Build();
  // Group, enable, list, then the two pictures of each list one after the other: each request
  // resumes its routine on the next frame.
  Frames(12);
}

// Needs a built scene, since iconButton is not checked. Only a missing image or sprite is turned
// into 0.
std::uint32_t CrossPromoTest::IconPixel() const {
  auto* image = iconButton->gameObject().GetComponent<engine::Image>();
  return image ? FirstPixel(image->sprite) : 0;
}

std::uint32_t CrossPromoTest::InterstitialPixel() const {
  const engine::Image* image = house->_adImage.Get();
  return image ? FirstPixel(image->sprite) : 0;
}

// Counts the entries of a single network, so an event forwarded to several networks is not counted
// once for each.
int CrossPromoTest::Events(const std::string& name) const {
  int n = 0;
  for (const auto& e : sdks::AnalyticsJournal::Forwarded())
    if (e.name == name && e.network == sdks::AnalyticsJournal::kFlurry) ++n;
  return n;
}

}  // namespace rescue::testing
