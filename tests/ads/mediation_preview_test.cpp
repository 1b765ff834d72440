// The mediation preview: the game's reader and start-up run on an engine of the preview's own,
// nothing is sent, and one preview leaves nothing behind for the next.
#include <gtest/gtest.h>

#include <string>

#include "ads/mediation_preview.h"
#include "engine/core/engine.h"
#include "engine/web/config_server.h"
#include "tests/ads/ads_fixture.h"
#include "tests/support/loopback_server.h"

namespace {

using kavo::AdNetworkName;
using kavo::MediationPreview;
using kavo::PreviewMediation;

// A document goes in as text, and the result tells whether it parsed, whether ads are enabled,
// what each network has ready, which placeholders were read and which lines were logged. The
// preview needs to be the only engine while it runs, and it puts back the static switches it
// changes. The tests look at both the result and the state left behind. This helper compares whole
// lines, not parts.
bool Said(const MediationPreview& p, const std::string& line) {
  for (const auto& l : p.lines)
    if (l.text == line) return true;
  return false;
}

TEST(MediationPreviewTest, SendsNothingAndLeavesTheRunsSwitchesAsTheyWere) {
  rescue::testing::LoopbackServer server;
  // A failed ASSERT leaves the test at once, so it stands before the static settings are changed.
  ASSERT_TRUE(server.ok());
  const std::string oldBase = engine::ConfigServer::baseUrl;
  engine::ConfigServer::baseUrl = server.Url("/");
  // With sending allowed and the base address pointing at the local server, a request from the
  // preview would be counted there.
  engine::ConfigServer::offline = false;
  const MediationPreview p = PreviewMediation(rescue::testing::Document(R"(["Admob"])", R"(["Plinth"])"));
  EXPECT_FALSE(engine::ConfigServer::offline);
  EXPECT_EQ(server.Hits("/AdsMediation/com.example.rescue.json"), 0);
  EXPECT_EQ(engine::Engine::TryCurrent(), nullptr);
  // These settings are shared by the whole process, so they are set again for the tests that
  // follow.
  engine::ConfigServer::offline = true;
  engine::ConfigServer::baseUrl = oldBase;
  EXPECT_TRUE(p.parsed && p.adsEnabled && p.configured);
}

TEST(MediationPreviewTest, OnePreviewLeavesNothingBehindForTheNext) {
  // The first document carries app ids and the second has none. Ids kept from the first run would
  // make the second report its networks as ready.
  const std::string withIronSource = R"({"AllEnabled": true, "AdIDs": {"ISAPPID": "key", "PlinthAppID": "game"},
    "AdType": {"Interstitial": {"placeholder": {"PauseBtn": {"Network": ["IronSource", "Plinth"]}}}}})";
  const std::string without = R"({"AllEnabled": true, "AdIDs": {},
    "AdType": {"Interstitial": {"placeholder": {"PauseBtn": {"Network": ["IronSource"]}}}}})";
  const MediationPreview first = PreviewMediation(withIronSource);
  EXPECT_TRUE(first.Ready(AdNetworkName::IRONSOURCE, "interstitial"));
  EXPECT_TRUE(first.Ready(AdNetworkName::PLINTH, "interstitial"));
  const MediationPreview second = PreviewMediation(without);
  EXPECT_FALSE(second.Ready(AdNetworkName::IRONSOURCE, "interstitial"));
  EXPECT_FALSE(second.Ready(AdNetworkName::PLINTH, "interstitial"));
  EXPECT_TRUE(Said(second, "KavoAdsManager: Iron Source App Id empty"));
  // The second document does not list Plinth for any placeholder, yet its missing id is still
  // reported.
  EXPECT_TRUE(Said(second, "KavoAdsManager: Plinth Ads ID Empty"));
  // Ads are on in the second run, so the networks are not ready because of the ids and not because
  // of the switch.
  EXPECT_FALSE(Said(second, "KavoAdsManager: Ads are Disabled From Server Side"));
}

TEST(MediationPreviewTest, KeepsTheDocumentsOwnTextsBesideWhatTheGameMadeOfThem) {
  const MediationPreview p = PreviewMediation(R"({"AllEnabled": "yes", "AdIDs": {},
    "AdType": {"Rewarded": {"placeholder": {"Bonus": {"Network": ["Admob", "Admob", "Adcolony"]}}}}})");
  EXPECT_TRUE(p.adsEnabled) << "a non-empty text that is not a boolean reads true";
  ASSERT_EQ(p.placeholders.size(), 1u);
  EXPECT_EQ(p.placeholders[0].name, kavo::PlaceholderName::NONE);
  EXPECT_EQ(p.placeholders[0].key, "Bonus");
  // This list and the texts below run in step, repeats included: entry 2 is NONE here and
  // "Adcolony" there, so an unknown name can still be shown as it was written.
  EXPECT_EQ(p.placeholders[0].networks, (std::vector<AdNetworkName>{AdNetworkName::ADMOB, AdNetworkName::ADMOB, AdNetworkName::NONE}));
  EXPECT_EQ(p.placeholders[0].networkTexts, (std::vector<std::string>{"Admob", "Admob", "Adcolony"}));
}

TEST(MediationPreviewTest, ABodyThatDoesNotParseAppliesNothing) {
  const MediationPreview p = PreviewMediation("");
  EXPECT_FALSE(p.parsed);
  EXPECT_FALSE(p.configured);
  EXPECT_FALSE(p.adsEnabled);
  EXPECT_TRUE(Said(p, "GameObject: Error in json response format"));
}

TEST(MediationPreviewTest, RefusesWhileAnEngineRuns) {
  // Merely constructing an engine makes it the current one, which is enough for the preview to
  // refuse.
  engine::Engine running;
  const MediationPreview p = PreviewMediation(R"({"AllEnabled": true})");
  EXPECT_FALSE(p.parsed);
  // The assertion guards the access to the first line below.
  ASSERT_FALSE(p.lines.empty());
  EXPECT_TRUE(p.lines[0].error);
  // Refusing must leave the running engine in place as the current one.
  EXPECT_EQ(engine::Engine::TryCurrent(), &running);
}

}  // namespace
