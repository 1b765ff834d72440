// The built-in analytics document: a fresh install without a server (or one that does not know
// the package) has analytics on, Flurry started with the built-in key and the engine's service
// started, with debug mode off; the identifiers of both networks are there.
#include <gtest/gtest.h>

#include <string>

#include "analytics/kavo_analytics_manager.h"
#include "engine/json/json_node.h"
#include "engine/resources/resources.h"
#include "sdks/analytics_journal.h"
#include "sdks/flurry_analytics.h"
#include "sdks/plinth_analytics.h"
#include "tests/analytics/analytics_fixture.h"

namespace {

using rescue::testing::AnalyticsConfigTest;
using rescue::testing::LoopbackServer;

// Uses no fixture and no override, so it reads the document that the game itself would load.
TEST(BuiltInAnalyticsDataTest, IsADocumentThatEnablesAnalyticsWithBothIdentifiers) {
  const auto text = engine::Resources::LoadText("AnalyticsData");
  ASSERT_TRUE(text);
  const auto document = engine::JsonNode::Parse(*text);
  ASSERT_TRUE(document);
  EXPECT_TRUE((*document)["AnalyticsEnabled"].AsBool());
  EXPECT_FALSE((*document)["DebugMode"].AsBool());
  const auto ids = (*document)["AnalyticsIDs"];
  ASSERT_TRUE(ids.IsObject());
  for (const char* key : {"FlurryID", "OneSignalID"}) {
    // Has to stop the test on failure, since the next line dereferences the text.
    ASSERT_TRUE(ids[key].IsString()) << key;
    EXPECT_FALSE(ids[key].AsText()->empty()) << key;
  }
}

struct FallbackCase {
  const char* name;
  bool offline;
  // Not used when `offline` is set; the Offline row passes 0.
  int status;  // what the server answers when online
};

class BuiltInFallbackTest : public AnalyticsConfigTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(BuiltInFallbackTest, SetsBothNetworksUpFromTheBuiltInCopy) {
  ASSERT_TRUE(server.ok());
  // The offline row never calls Serve and so keeps the fixture's offline state. In the other rows
  // the request is answered, but with an error status and a body that is not JSON.
  if (!GetParam().offline) Serve(LoopbackServer::Body("no such file", GetParam().status));
  // The expected identifiers are read from the same resource, so replacing the built-in keys does
  // not break this test.
  const auto document = engine::JsonNode::Parse(*engine::Resources::LoadText("AnalyticsData"));
  ASSERT_TRUE(document);
  // The scene starts with analytics off and with "scene-flurry" and "scene-onesignal", so the
  // values found after the frame cannot be left over from the scene.
  kavo::KavoAnalyticsManager& m = Build();
  Frames(1);
  EXPECT_TRUE(m._AnalyticsEnabled);
  EXPECT_FALSE(m._DebugMode);
  EXPECT_EQ(m._adAnalyticsIDS._FlurryID, (*document)["AnalyticsIDs"]["FlurryID"].AsText());
  EXPECT_EQ(m._adAnalyticsIDS._OneSignalID, (*document)["AnalyticsIDs"]["OneSignalID"].AsText());
  // A missing id is compared as "?", which gives a plain mismatch instead of reading an empty
  // optional.
  EXPECT_EQ(sdks::FlurryAnalytics::config().apiKey, m._adAnalyticsIDS._FlurryID.value_or("?"));
  EXPECT_FALSE(sdks::FlurryAnalytics::config().logEnabled);
  EXPECT_EQ(sdks::PlinthAnalytics::gameStartCount(), 1);
  EXPECT_FALSE(sdks::PlinthAnalytics::debugMode());
  // The name ends with the identifier that the fixture set, and the launch must be counted once
  // even though the configuration came from the fallback.
  EXPECT_EQ(sdks::AnalyticsJournal::CountSinceMark("GameLaunch-com.example.rescue"), 1);
}

INSTANTIATE_TEST_SUITE_P(Sources, BuiltInFallbackTest,
                         ::testing::Values(FallbackCase{"Offline", true, 0}, FallbackCase{"NotFound", false, 404},
                                           FallbackCase{"ServerError", false, 503}),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

}  // namespace
