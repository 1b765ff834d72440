// The safe calls game code uses for ads: they reach the manager when there is one, and skip with
// one warning when there is none.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/kavo_ads.h"
#include "engine/app/log.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace kavo;

// Static calls look up the current manager on each use and pass the request on, so callers hold no
// pointer to it. The tests cover a scene without a manager, a scene with one, and no engine at
// all.
class AdsFacadeTest : public rescue::testing::EngineTest {};

TEST_F(AdsFacadeTest, WithoutAManagerEachCallWarnsOnceAndSkips) {
  engine.CreateScene("Env", [](engine::Scene& s) { s.CreateObject("level"); });
  bool paid = false;
  Ads::ShowInterstitial(PlaceholderName::GamePlayFail);
  // A skipped request must drop its callback uncalled, or the player would be paid for a video
  // that was not shown.
  Ads::ShowRewardedVideo(PlaceholderName::LvlSelectionRewarded, [&](std::string, std::string) { paid = true; });
  Ads::ShowBanner();
  Ads::HideBanner();
  EXPECT_EQ(LogCount("KavoAdsManager missing: ShowInterstitial(GamePlayFail) skipped"), 1);
  EXPECT_EQ(LogCount("KavoAdsManager missing: ShowRewardedVideo(LvlSelectionRewarded) skipped"), 1);
  EXPECT_EQ(LogCount("KavoAdsManager missing: ShowBanner() skipped"), 1);
  EXPECT_EQ(LogCount("KavoAdsManager missing: HideBanner() skipped"), 1);
  for (const auto& line : log->Lines()) EXPECT_EQ(line.level, engine::LogLevel::Warning) << line.text;
  EXPECT_FALSE(paid);
}

TEST_F(AdsFacadeTest, WithAManagerTheCallsReachIt) {
  KavoAdsManager* m = nullptr;
  engine.CreateScene("Splash", [&](engine::Scene& s) {
    m = &s.CreateObject("KavoAdsManager").AddComponent<KavoAdsManager>();
    m->_AllEnabled = true;
  });
  int paid = 0;
  Ads::ShowRewardedVideo(PlaceholderName::MainMenuRewarded, [&](std::string, std::string) { ++paid; });
  // Paying through the manager proves that the callback given to the static call ended up in its
  // slot.
  m->ReportReward();
  EXPECT_EQ(paid, 1);
  Ads::HideBanner();
  EXPECT_TRUE(m->isDevBannerHide());
  Ads::ShowBanner();
  EXPECT_FALSE(m->isDevBannerHide());
  EXPECT_FALSE(LogHas("KavoAdsManager missing"));
}

// A plain TEST is used because the fixture would bring an engine; the lookup has to cope with
// there being none.
TEST(AdsFacadeWithoutEngineTest, SkipsWithAWarning) {
  auto sink = std::make_shared<engine::MemoryLogSink>();
  engine::Log::AddSink(sink);
  Ads::ShowInterstitial(PlaceholderName::MainMenuPlay);
  // The sink is removed before the check so that it does not collect lines from later tests.
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(sink->Count("KavoAdsManager missing: ShowInterstitial(MainMenuPlay) skipped"), 1);
}

}  // namespace
