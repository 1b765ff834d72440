#include "tests/ads/ads_fixture.h"

#include "crosspromo/cross_promo_interstitial.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/time/time.h"
#include "engine/web/config_server.h"
#include "package/kavo_logs_manager.h"
#include "sdks/ad_stand_ins.h"

namespace rescue::testing {

AdsTest::AdsTest() {
  sdks::ResetAdStandIns();
  kavo::AdMediationServerController::Instance().Reset();
  // The callback list is static and not part of the instance, so it is cleared in its own step; a
  // subscriber from an earlier test must not hear this test's document.
  kavo::AdMediationServerController::onPopulateKavoAdsParmsCallback.Clear();
  engine::Application::SetIdentifier(kIdentifier);
  // The server is a member and therefore already constructed when this body runs, so its address
  // can be asked for here.
  engine::ConfigServer::baseUrl = server.Url("/");
}

AdsTest::~AdsTest() {
  engine::Resources::ClearOverrides();
  kavo::AdMediationServerController::Instance().Reset();
  sdks::ResetAdStandIns();
  // Points the address away from the loopback server while that still exists: members are
  // destroyed after this body has finished.
  engine::ConfigServer::baseUrl = RESCUE_CONFIG_HOST;
}

void AdsTest::Serve(LoopbackServer::Answer answer) {
  // The answer is in place before the offline switch is cleared, so no request can reach the
  // server without one.
  server.Set(kDocumentPath, std::move(answer));
  engine::ConfigServer::offline = false;
}

void AdsTest::BuiltIn(std::optional<std::string> text) { engine::Resources::Override("AdsData", std::move(text)); }

kavo::KavoAdsManager& AdsTest::BuildRoot(bool allEnabled, bool testMode) {
  engine.CreateScene("Splash", [&](engine::Scene& s) {
    engine::GameObject& root = s.CreateObject("KavoAllPlugins");
    root.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
    // The scene values are set right after the component is added and before any frame, so the
    // start-up in the first frame sees them. The pointer kept in the fixture is borrowed: the
    // scene's object owns the manager.
    auto& m = root.AddComponent<kavo::KavoAdsManager>();
    m._AllEnabled = allEnabled;
    m._TestMode = testMode;
    root.AddComponent<kavo::CrossPromoInterstitial>();
    manager = &m;
  });
  return *manager;
}

kavo::KavoAdsManager& AdsTest::Configured(kavo::KavoAdNetworkIDS ids, kavo::KavoAdType records, bool testMode) {
  engine.CreateScene("Splash", [&](engine::Scene& s) {
    engine::GameObject& root = s.CreateObject("KavoAllPlugins");
    root.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
    auto& m = root.AddComponent<kavo::KavoAdsManager>();
    // Without this the first frame would run the manager's own start-up and could put a document's
    // values over the ones set below.
    m.SetEnabled(false);
    m._AllEnabled = true;
    m._TestMode = testMode;
    m._kavoAdNetworkIDS = std::move(ids);
    m._kavoAdType = std::move(records);
    root.AddComponent<kavo::CrossPromoInterstitial>();
    manager = &m;
  });
  log->Mark();
  return *manager;
}

kavo::KavoAdNetworkIDS AllIds() {
  kavo::KavoAdNetworkIDS ids;
  ids._admobAppID = "app";
  ids._admobBannerID = "banner";
  ids._admobInterstitialID = "inter";
  ids._admobRewardedID = "rewarded";
  ids._plinthAppID = "plinth-game";
  ids._ISAPPID = "is-key";
  return ids;
}

kavo::KavoAdType Records(std::vector<kavo::AdNetworkName> interstitial, std::vector<kavo::AdNetworkName> rewarded,
                         std::vector<kavo::AdNetworkName> banner, bool bannerEnabled, kavo::BannerPosition position) {
  kavo::KavoAdType t;
  t._kavoBannerMediation._isEnabled = bannerEnabled;
  t._kavoBannerMediation._position = position;
  t._kavoBannerMediation._adNetworkName = std::move(banner);
  // Two placeholders share the interstitial list, so it is copied for both; moving it into the
  // first could leave the second without networks. The rewarded list has one user and can be
  // moved.
  t._kavoInterstitialMediation._placeHolder = {{kavo::PlaceholderName::GamePlayFail, interstitial},
                                               {kavo::PlaceholderName::PauseBtn, interstitial}};
  t._kavoRewardedMediation._placeHolder = {{kavo::PlaceholderName::MainMenuRewarded, std::move(rewarded)}};
  return t;
}

kavo::KavoAdsManager& AdsTest::StartRoot(bool allEnabled, bool testMode) {
  BuildRoot(allEnabled, testMode);
  Frames(1);
  return *manager;
}

std::vector<std::string> AdsTest::PackageLines() const {
  const std::string gate = "KavoLogsManager: ";
  std::vector<std::string> out;
  for (const auto& line : log->Lines()) {
    // A line such as "KavoLogsManager: GameObject: x" becomes "GameObject: x". Native alerts keep
    // their prefix, and lines with neither start are left out.
    if (line.text.rfind(gate, 0) == 0) out.push_back(line.text.substr(gate.size()));
    if (line.text.rfind("Native alert: ", 0) == 0) out.push_back(line.text);
  }
  return out;
}

std::vector<std::string> AdsTest::ManagerLines() const {
  // Narrower than the gate's prefix: lines that the gate wrote for other sources, such as the
  // mediation controller, do not pass.
  const std::string prefix = "KavoLogsManager: KavoAdsManager: ";
  std::vector<std::string> out;
  for (const auto& line : log->Lines()) {
    if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text.substr(prefix.size()));
    if (line.text.rfind("Native alert: ", 0) == 0) out.push_back(line.text);
  }
  return out;
}

void AdsTest::RunGameSeconds(double seconds) {
  // Adding up frame lengths in floating point can stop a hair short of the end, which would cost
  // one more frame; the small margin absorbs that. Game time has to advance for the loop to end,
  // so the time scale must be above zero.
  const double end = engine::Time::time() + seconds - 1e-9;
  while (engine::Time::time() < end) engine.Step(kFrame);
}

std::string Document(const std::string& interstitial, const std::string& rewarded, bool testMode,
                     const std::string& bannerNetworks, bool bannerEnabled) {
  // The lists are pasted in as raw text, so they must be valid JSON with quoted names, such as
  // ["ADMOB"]. An empty text would leave a key without a value and the whole document would not
  // parse.
  return std::string(R"({
  "AllEnabled": true,
  "TestMode": )") + (testMode ? "true" : "false") + R"(,
  "AdIDs": {
    "AdmobAppID": "app", "AdmobBannerID": "banner", "AdmobInterstitialID": "inter", "AdmobRewardedID": "rewarded",
    "PlinthAppID": "plinth-game", "ISAPPID": "is-key"
  },
  "AdType": {
    "BanerAd": { "Enabled": )" + (bannerEnabled ? "true" : "false") + R"(, "Position": "TopCentre", "Size": "Banner", "Network": )" +
         bannerNetworks + R"( },
    "Interstitial": { "placeholder": { "GamePlayFail": { "Network": )" + interstitial + R"( }, "PauseBtn": { "Network": )" +
         interstitial + R"( } } },
    "Rewarded": { "placeholder": { "MainMenuRewarded": { "Network": )" + rewarded + R"( } } }
  }
})";
}

}  // namespace rescue::testing
