// The package's two documents read and applied from their text, as large as a download may bring:
// a mediation document with many placeholders (parse, the manager's switches, ids and records,
// the configuration event and the networks' initialisation) and an analytics document with many
// keys (parse, the switches and ids, the networks). The argument is the number of placeholders or
// keys; the counters give the document's size in bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "ads/ad_mediation_server_controller.h"
#include "ads/kavo_ads_manager.h"
#include "analytics/kavo_analytics_manager.h"
#include "analytics/kavo_analytics_server_controller.h"
#include "bench/support/large_documents.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "engine/app/log.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/web/config_server.h"
#include "package/kavo_logs_manager.h"
#include "sdks/ad_stand_ins.h"
#include "sdks/flurry_analytics.h"
#include "sdks/plinth_analytics.h"

namespace {

// The maker's root object as the game's scenes hold it (log gate on), with nothing sent: the
// managers put their own request in flight when they wake.
class PackageRoot {
 public:
  PackageRoot() {
    engine::Log::ClearSinks();  // the package's lines are built and logged, not printed
    engine::Audio::SetBackend(nullptr);
    engine::ConfigServer::offline = true;
    engine_.CreateScene("Splash", [this](engine::Scene& s) {
      engine::GameObject& root = s.CreateObject("KavoAllPlugins");
      root.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
      ads = &root.AddComponent<kavo::KavoAdsManager>();
      analytics = &root.AddComponent<kavo::KavoAnalyticsManager>();
      root.AddComponent<kavo::CrossPromoInterstitial>();
    });
  }

  kavo::KavoAdsManager* ads = nullptr;
  kavo::KavoAnalyticsManager* analytics = nullptr;

 private:
  engine::Engine engine_;
};

void BM_MediationDocument(benchmark::State& state) {
  const std::string text = rescue::bench::LargeMediationDocument(static_cast<int>(state.range(0)));
  kavo::AdMediationServerController& controller = kavo::AdMediationServerController::Instance();
  for (auto _ : state) {
    state.PauseTiming();
    sdks::ResetAdStandIns();
    controller.Reset();
    {
      PackageRoot root;
      state.ResumeTiming();
      controller.populateKavoAdsParamsFromFile(text, *root.ads);
      benchmark::DoNotOptimize(root.ads->_kavoAdType);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_MediationDocument)->Arg(1000)->Arg(10000)->Arg(120000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnalyticsDocument(benchmark::State& state) {
  const std::string text = rescue::bench::LargeAnalyticsDocument(static_cast<int>(state.range(0)));
  kavo::KavoAnalyticsServerController& controller = kavo::KavoAnalyticsServerController::Instance();
  for (auto _ : state) {
    state.PauseTiming();
    sdks::FlurryAnalytics::Reset();
    sdks::PlinthAnalytics::Reset();
    controller.Reset();
    {
      PackageRoot root;
      state.ResumeTiming();
      controller.populateKavoAnalyticsParamsFromFile(text, *root.analytics);
      benchmark::DoNotOptimize(root.analytics->_adAnalyticsIDS);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_AnalyticsDocument)->Arg(1000)->Arg(20000)->Arg(200000)->Arg(650000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
