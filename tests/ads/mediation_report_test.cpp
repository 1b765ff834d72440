// The mediation debugger's report: what it says about the switches, the source, each network's
// state and the placeholders, and its text form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/mediation_report.h"
#include "sdks/ad_stage.h"
#include "tests/ads/ads_fixture.h"

namespace {

using namespace kavo;
using rescue::testing::LoopbackServer;
using ReportTest = rescue::testing::AdsTest;

// A report is a snapshot of the live manager: its switches, the source of its document, the state
// of each network, the placeholders and the latest log lines. BuildMediationReport gathers the
// data and RenderMediationReport turns it into text, so most facts are checked in both forms. The
// tests start the manager from a served or built-in document before taking the snapshot.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(ReportTest, WithoutAManagerItSaysSo) {
  const MediationReport r = BuildMediationReport();
  EXPECT_FALSE(r.managerPresent);
  EXPECT_EQ(RenderMediationReport(r), (std::vector<std::string>{"Ad mediation", "  no ads manager in the loaded scenes"}));
}

TEST_F(ReportTest, ItTellsWhereTheDocumentCameFromAndWhatEachNetworkHasReady) {
  ASSERT_TRUE(server.ok());
  // Without fill the network still initialises but gets no ads, which separates "initialised" from
  // "ready".
  sdks::AdStage::SetFill(sdks::AdNetwork::PLINTH, false);
  Serve(LoopbackServer::Body(rescue::testing::Document(R"(["Admob", "Plinth"])", R"(["IronSource", "Applovin"])", true,
                                                       R"(["Admob"])", true)));
  StartRoot();
  // Loading takes kLoadSeconds; the extra frame lets the engine notice that the time is up before
  // readiness is read.
  RunSeconds(sdks::AdStage::kLoadSeconds + kFrame);
  // HomeBtn is not in the document, so this leaves a known line as the newest one.
  manager->ShowInterstitial(PlaceholderName::HomeBtn);

  const MediationReport r = BuildMediationReport();
  EXPECT_TRUE(r.adsEnabled);
  EXPECT_TRUE(r.testMode);
  EXPECT_EQ(r.source, "server");
  ASSERT_EQ(r.networks.size(), 4u);
  EXPECT_EQ(r.networks[0].name, "ADMOB");
  EXPECT_TRUE(r.networks[0].initialised);
  EXPECT_TRUE(r.networks[1].initialised) << "PLINTH is initialised even without fill";
  // Kinds are counted per network: the text for ADMOB begins with its banner, while that for
  // PLINTH begins with the interstitial.
  EXPECT_FALSE(r.networks[1].kinds[0].ready);
  EXPECT_EQ(r.networks[2].name, "KAVOADS");
  EXPECT_FALSE(r.networks[2].kinds[0].ready);
  ASSERT_EQ(r.placeholders.size(), 3u);
  EXPECT_EQ(r.placeholders[2].networks, (std::vector<std::string>{"IRONSOURCE", "APPLOVIN"}));
  ASSERT_FALSE(r.recentLines.empty());
  EXPECT_EQ(r.recentLines.back(), "ShowInterstitial(): PlaceholderName HomeBtn Not Found Write in Json Server File or in Code");

  const auto text = RenderMediationReport(r);
  // On failure the whole report is printed, since a missing line alone would not show what was
  // written instead.
  EXPECT_TRUE(HasLine(text, "  ads: on   test mode: on   document: server")) << ::testing::PrintToString(text);
  EXPECT_TRUE(HasLine(text, "  ADMOB: initialised; banner ready; interstitial ready; rewarded ready"));
  EXPECT_TRUE(HasLine(text, "  PLINTH: initialised; interstitial not ready (placement video not ready); rewarded not ready "
                            "(placement rewardedVideo not ready)"));
  EXPECT_TRUE(HasLine(text, "  interstitial GamePlayFail: ADMOB, PLINTH"));
  EXPECT_TRUE(HasLine(text, "  rewarded MainMenuRewarded: IRONSOURCE, APPLOVIN"));
  EXPECT_TRUE(HasLine(text, "Banner: enabled, Top, Banner, networks ADMOB"));
}

TEST_F(ReportTest, ItKeepsOnlyTheLatestLines) {
  BuiltIn(R"({"AllEnabled": false})");
  StartRoot(true);
  manager->_AllEnabled = false;
  // With ads off each request leaves one line. Thirty must not be fewer than kRecentLines, or the
  // limit would not be reached.
  for (int i = 0; i < 30; ++i) manager->ShowInterstitial(PlaceholderName::GamePlayFail);
  const MediationReport r = BuildMediationReport();
  EXPECT_EQ(r.recentLines.size(), KavoAdsManager::kRecentLines);
  EXPECT_EQ(r.source, "built-in");
  EXPECT_FALSE(r.adsEnabled);
}

}  // namespace
