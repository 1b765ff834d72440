// Each network adapter on its own, behind the interface the manager walks, with a host that
// records what the adapter asks of it: what it serves, that a load makes it ready, that a show
// puts exactly one ad up, and that a rewarded video pays once per show however often its
// network reports the reward. And without fill nothing is ready and no show succeeds.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ads/networks/ad_network.h"
#include "ads/networks/admob_network.h"
#include "ads/networks/iron_source_network.h"
#include "ads/networks/kavo_ads_network.h"
#include "ads/networks/plinth_network.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "engine/audio/audio.h"
#include "package/kavo_logs_manager.h"
#include "sdks/ad_stage.h"
#include "tests/ads/ads_fixture.h"

namespace {

using namespace kavo;
using Stage = sdks::AdStage;

// Ads on, every id set, a reward callback stored; records every call back.
class RecordingHost : public AdNetworkHost {
 public:
  explicit RecordingHost(engine::Object& owner) : guard_(&owner) {}

  bool ShouldProceedForAds() override { return true; }
  void Trace(std::string_view message) override { lines.emplace_back(message); }
  void TraceError(std::string_view message) override { lines.emplace_back(message); }
  KavoAdNetworkIDS& networkIds() override { return ids; }
  bool testMode() const override { return false; }
  KavoBannerMediation bannerRecord() const override { return {}; }
  bool isDevBannerHide() const override { return false; }
  bool HasRewardedCallback() const override { return true; }
  void ReportReward() override { ++rewards; }
  void StartReload(AdKind, AdNetworkName) override { ++reloads; }
  void HideBannersForHouseAd() override {}
  void ShowBannersAfterHouseAd() override {}
  engine::Ref<engine::Object> lifeGuard() override { return guard_; }

  KavoAdNetworkIDS ids = rescue::testing::AllIds();
  std::vector<std::string> lines;
  int rewards = 0;
  int reloads = 0;

 private:
  engine::Ref<engine::Object> guard_;
};

struct AdapterCase {
  const char* name;
  std::unique_ptr<AdNetwork> (*make)(AdNetworkHost&);
  AdNetworkName network;
  sdks::AdNetwork stage;
  bool rewarded;  // the network has a rewarded adapter
};

void PrintTo(const AdapterCase& c, std::ostream* os) { *os << c.name; }

template <typename T>
std::unique_ptr<AdNetwork> Make(AdNetworkHost& host) {
  return std::make_unique<T>(host);
}

const AdapterCase kAdapters[] = {
    {"Admob", Make<AdmobNetwork>, AdNetworkName::ADMOB, sdks::AdNetwork::ADMOB, true},
    {"Plinth", Make<PlinthNetwork>, AdNetworkName::PLINTH, sdks::AdNetwork::PLINTH, true},
    {"KavoAds", Make<KavoAdsNetwork>, AdNetworkName::KAVOADS, sdks::AdNetwork::KAVOADS, false},
    {"IronSource", Make<IronSourceNetwork>, AdNetworkName::IRONSOURCE, sdks::AdNetwork::IRONSOURCE, true},
};

class AdNetworkTest : public rescue::testing::AdsTest, public ::testing::WithParamInterface<AdapterCase> {
 public:
  AdNetworkTest() {
    engine::Audio::SetPaused(false);
    engine.CreateScene("Splash", [&](engine::Scene& s) {
      engine::GameObject& root = s.CreateObject("KavoAllPlugins");
      root.AddComponent<KavoLogsManager>()._DebugLog = true;
      house = &root.AddComponent<CrossPromoInterstitial>();
      host = std::make_unique<RecordingHost>(root);
    });
    Frames(1);
    adapter = GetParam().make(*host);
  }
  ~AdNetworkTest() override {
    adapter.reset();
    engine::Audio::SetPaused(false);
  }

  // The network's content arrives: SDK loads complete, the house ads' list comes in.
  void LoadEverything(bool fills) {
    Stage::SetFill(GetParam().stage, fills);
    adapter->Initialise();
    if (fills && GetParam().network == AdNetworkName::KAVOADS)
      house->CrossPromotionServerController__onInterstitialLoaded(std::vector<AppDetails>(2));
    RunSeconds(Stage::kLoadSeconds + 2 * kFrame);
    Stage::Mark();
  }
  int Shown(sdks::AdKind kind) const { return Stage::CountSinceMark(GetParam().stage, kind); }

  std::unique_ptr<RecordingHost> host;
  std::unique_ptr<AdNetwork> adapter;
  CrossPromoInterstitial* house = nullptr;
};

TEST_P(AdNetworkTest, LoadReadyShowAndPayOncePerShow) {
  const AdapterCase& c = GetParam();
  EXPECT_EQ(adapter->name(), c.network);
  EXPECT_TRUE(adapter->Serves(AdKind::Interstitial));
  EXPECT_EQ(adapter->Serves(AdKind::Rewarded), c.rewarded);
  EXPECT_FALSE(adapter->Ready(AdKind::Interstitial)) << "nothing is ready before the set-up";

  LoadEverything(true);
  ASSERT_TRUE(adapter->Ready(AdKind::Interstitial));
  ASSERT_TRUE(adapter->Show(AdKind::Interstitial));
  EXPECT_EQ(Shown(sdks::AdKind::Interstitial), 1);
  RunSeconds(Stage::kInterstitialSeconds + 2 * kFrame);
  EXPECT_EQ(host->rewards, 0) << "an interstitial pays nothing";
  EXPECT_EQ(host->reloads, 0) << "reloads after a show are the manager's";
  if (!c.rewarded) {
    EXPECT_FALSE(adapter->Show(AdKind::Rewarded));
    EXPECT_EQ(Shown(sdks::AdKind::Rewarded), 0);
    return;
  }

  // A misbehaving network reports each reward twice: the adapter still pays once per show.
  Stage::SetDoubleReward(c.stage, true);
  for (int show = 1; show <= 2; ++show) {
    ASSERT_TRUE(adapter->Ready(AdKind::Rewarded)) << "show " << show;
    ASSERT_TRUE(adapter->Show(AdKind::Rewarded)) << "show " << show;
    EXPECT_EQ(Shown(sdks::AdKind::Rewarded), show);
    RunSeconds(Stage::kRewardedSeconds + 2 * kFrame);
    EXPECT_EQ(host->rewards, show) << "one payout for show " << show;
    adapter->Load(AdKind::Rewarded);
    RunSeconds(Stage::kLoadSeconds + 2 * kFrame);
  }
}

TEST_P(AdNetworkTest, WithoutFillNothingIsReadyAndNoShowSucceeds) {
  LoadEverything(false);
  for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
    EXPECT_FALSE(adapter->Ready(kind));
    EXPECT_FALSE(adapter->Show(kind));
  }
  RunSeconds(Stage::kRewardedSeconds + 2 * kFrame);
  EXPECT_EQ(Shown(sdks::AdKind::Interstitial), 0);
  EXPECT_EQ(Shown(sdks::AdKind::Rewarded), 0);
  EXPECT_EQ(host->rewards, 0);
}

INSTANTIATE_TEST_SUITE_P(Networks, AdNetworkTest, ::testing::ValuesIn(kAdapters),
                         [](const ::testing::TestParamInfo<AdapterCase>& info) { return std::string(info.param.name); });

}  // namespace
