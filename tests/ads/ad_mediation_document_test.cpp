// Reading the mediation document into the manager: every key present, missing or of the wrong
// JSON kind, the boolean readings, duplicated placeholders, unknown names, and what a document
// without "AdType" or "AdIDs" leaves in place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/ad_mediation_server_controller.h"
#include "ads/kavo_ads_manager.h"
#include "engine/json/json_node.h"
#include "package/kavo_logs_manager.h"
#include "tests/ads/ads_fixture.h"

namespace {

using namespace kavo;
using P = PlaceholderName;
using N = AdNetworkName;
using Networks = std::vector<AdNetworkName>;

// These strings have to stay above kDocuments: its entries copy them while the file's globals are
// initialised, which happens in order of definition. Each case expects either this line or
// kEnabled first.
const std::string kDisabled = "KavoAdsManager: Ads are Disabled From Server Side";
const std::string kEnabled = "KavoAdsManager: Ads are enabled From Server Side";
// On its own, this line is expected where ads are on and "AdIDs" is missing or not an object; a
// missing "AdType" adds no line. The messages about other wrong kinds continue this text with the
// key's name and are written out in their cases.
const std::string kFormat = "AdMediationServerController: Error in json response format";

// What the scene stored before the document arrives: recognisable values that a document may
// keep or replace.
KavoAdType SceneRecords() {
  KavoAdType t;
  // No document in the table names HomeBtn, so finding it afterwards shows that the stored records
  // were kept, and an empty list shows that they were replaced.
  t._kavoInterstitialMediation._placeHolder = {{P::HomeBtn, {N::FACEBOOK}}};
  return t;
}
KavoAdNetworkIDS SceneIds() {
  KavoAdNetworkIDS ids;
  // Two ids are enough to tell three outcomes apart: kept ("scene-app"), replaced by a record
  // without the id (none), and replaced by an empty text, as ExpectAdsOff wants for this one.
  ids._admobAppID = "scene-app";
  ids._ISAPPID = "scene-is";
  return ids;
}

struct DocumentCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores only.
  const char* name;
  // Has to be well-formed JSON, even where its keys have the wrong kind: the test stops at a text
  // that does not parse.
  const char* json;
  bool event;                       // the configuration event was raised
  // Compared as a whole, so an additional line, a missing one or another order fails the case.
  std::vector<std::string> lines;   // the package's lines, in order
  // Runs after the document has been read, and holds either a lambda or a plain function such as
  // ExpectAdsOff.
  std::function<void(const KavoAdsManager&)> check;
};

// Dereferences the optional `_kavoAdType` without a check. The test body fills it before the
// document is read, and ExpectAdsOff asserts that it is still there before coming here.
const std::vector<PlaceHolder>& Inter(const KavoAdsManager& m) { return m._kavoAdType->_kavoInterstitialMediation._placeHolder; }
const std::vector<PlaceHolder>& Rew(const KavoAdsManager& m) { return m._kavoAdType->_kavoRewardedMediation._placeHolder; }

// The state shared by the cases whose "AllEnabled" is missing or reads as false. The first of them
// also carries "TestMode": true and an Admob id "a", and still has to end here, so nothing else in
// such a document may take effect.
void ExpectAdsOff(const KavoAdsManager& m) {
  EXPECT_FALSE(m._AllEnabled);
  EXPECT_FALSE(m._TestMode);
  // Leaves this helper when the optional is empty, before the lines below dereference it.
  ASSERT_TRUE(m._kavoAdType.has_value());
  EXPECT_TRUE(Inter(m).empty());
  EXPECT_TRUE(Rew(m).empty());
  EXPECT_FALSE(m._kavoAdType->_kavoBannerMediation._isEnabled);
  // Compared with an optional holding "", because an empty text and no value are different
  // results: these two ids must be empty texts, while the two below must be absent.
  EXPECT_EQ(m._kavoAdNetworkIDS._admobAppID, std::optional<std::string>(""));
  EXPECT_EQ(m._kavoAdNetworkIDS._plinthAppID, std::optional<std::string>(""));
  EXPECT_EQ(m._kavoAdNetworkIDS._ISAPPID, std::nullopt);
  EXPECT_EQ(m._kavoAdNetworkIDS._fbBannerID, std::nullopt);
}

// Expected values follow a few rules. "AllEnabled" reads as false when missing, null, false, an
// empty text or " False ", and as true for other texts, even "no". The event is expected just
// where ads are on and "AdType" is an object, with or without "AdIDs". A section of the wrong kind
// reads as empty and adds a line of its own, while an unknown name adds none.
const DocumentCase kDocuments[] = {
    {"EveryKeyPresent", R"({
      "AllEnabled": true, "TestMode": true,
      "AdIDs": {"AdmobAppID": "a", "AdmobBannerID": "b", "AdmobInterstitialID": "i", "AdmobRewardedID": "r",
                "PlinthAppID": "p", "FBBannerID": "fb", "FBInterID": "fi", "FBRewardedID": "fr", "ISAPPID": "is"},
      "AdType": {
        "BanerAd": {"Enabled": true, "Position": "BottomLeft", "Size": "SmartBanner", "Network": ["IronSource", "Admob"]},
        "Interstitial": {"placeholder": {"GamePlayFail": {"Network": ["Admob", "Plinth"]},
                                         "PauseBtn": {"Network": ["KavoAds"]}}},
        "Rewarded": {"placeholder": {"MainMenuRewarded": {"Network": ["IronSource", "Facebook", "Applovin"]}}}}})",
     true,
     {kEnabled},
     [](const KavoAdsManager& m) {
       EXPECT_TRUE(m._AllEnabled);
       EXPECT_TRUE(m._TestMode);
       const KavoAdNetworkIDS& ids = m._kavoAdNetworkIDS;
       EXPECT_EQ(ids._admobAppID, "a");
       EXPECT_EQ(ids._admobBannerID, "b");
       EXPECT_EQ(ids._admobInterstitialID, "i");
       EXPECT_EQ(ids._admobRewardedID, "r");
       EXPECT_EQ(ids._plinthAppID, "p");
       EXPECT_EQ(ids._fbBannerID, "fb");
       EXPECT_EQ(ids._fbInterID, "fi");
       EXPECT_EQ(ids._fbRewardedID, "fr");
       EXPECT_EQ(ids._ISAPPID, "is");
       const KavoBannerMediation& b = m._kavoAdType->_kavoBannerMediation;
       EXPECT_TRUE(b._isEnabled);
       // Differs from Top, which a text that matches nothing gives, so this shows that the
       // position was really read.
       EXPECT_EQ(b._position, BannerPosition::BottomLeft);
       EXPECT_EQ(b._size, BannerSize::Banner) << "every size text reads as Banner";
       // The networks keep the order of the JSON array.
       EXPECT_EQ(b._adNetworkName, (Networks{N::IRONSOURCE, N::ADMOB}));
       // An ASSERT rather than an EXPECT, as the lines below index into the list; placeholders are
       // expected in document order.
       ASSERT_EQ(Inter(m).size(), 2u);
       EXPECT_EQ(Inter(m)[0]._placeholderName, P::GamePlayFail);
       EXPECT_EQ(Inter(m)[0]._adNetworkName, (Networks{N::ADMOB, N::PLINTH}));
       EXPECT_EQ(Inter(m)[1]._placeholderName, P::PauseBtn);
       EXPECT_EQ(Inter(m)[1]._adNetworkName, (Networks{N::KAVOADS}));
       ASSERT_EQ(Rew(m).size(), 1u);
       EXPECT_EQ(Rew(m)[0]._adNetworkName, (Networks{N::IRONSOURCE, N::FACEBOOK, N::APPLOVIN}));
     }},
    {"AllEnabledMissingSwitchesAdsOff", R"({"TestMode": true, "AdIDs": {"AdmobAppID": "a"}, "AdType": {}})", false,
     {kDisabled}, ExpectAdsOff},
    {"AllEnabledFalse", R"({"AllEnabled": false, "AdType": {}})", false, {kDisabled}, ExpectAdsOff},
    {"AllEnabledTrueInCapitals", R"({"AllEnabled": "TRUE"})", false, {kEnabled, kFormat},
     [](const KavoAdsManager& m) { EXPECT_TRUE(m._AllEnabled); }},
    {"AllEnabledNoReadsTrue", R"({"AllEnabled": "no"})", false, {kEnabled, kFormat},
     [](const KavoAdsManager& m) { EXPECT_TRUE(m._AllEnabled); }},
    {"AllEnabledEmptyTextReadsFalse", R"({"AllEnabled": ""})", false, {kDisabled}, ExpectAdsOff},
    {"AllEnabledFalseTextWithBlanks", R"({"AllEnabled": " False "})", false, {kDisabled}, ExpectAdsOff},
    {"AllEnabledNull", R"({"AllEnabled": null})", false, {kDisabled}, ExpectAdsOff},
    {"NoAdTypeKeepsTheRecordsAndRaisesNothing", R"({"AllEnabled": true, "TestMode": true, "AdIDs": {"ISAPPID": "k"}})",
     false,
     {kEnabled},
     [](const KavoAdsManager& m) {
       EXPECT_TRUE(m._TestMode);
       EXPECT_EQ(m._kavoAdNetworkIDS._ISAPPID, "k");
       // The scene had "scene-app" here, so "AdIDs" replaces the whole record instead of merging
       // into it.
       EXPECT_EQ(m._kavoAdNetworkIDS._admobAppID, std::nullopt) << "a new id record: the missing ids are none";
       ASSERT_EQ(Inter(m).size(), 1u);
       EXPECT_EQ(Inter(m)[0]._placeholderName, P::HomeBtn) << "the scene's records stay";
     }},
    {"NoAdIDsKeepsTheIdsAndReadsOn", R"({"AllEnabled": true, "AdType": {}})", true, {kEnabled, kFormat},
     [](const KavoAdsManager& m) {
       EXPECT_EQ(m._kavoAdNetworkIDS._admobAppID, "scene-app");
       EXPECT_EQ(m._kavoAdNetworkIDS._ISAPPID, "scene-is");
       EXPECT_TRUE(Inter(m).empty()) << "AdType replaced the records";
     }},
    {"TestModeMissingKeepsTheSceneValue", R"({"AllEnabled": true, "AdIDs": {}})", false, {kEnabled},
     [](const KavoAdsManager& m) { EXPECT_TRUE(m._TestMode); }},
    {"TestModeFalse", R"({"AllEnabled": true, "TestMode": "false"})", false, {kEnabled, kFormat},
     [](const KavoAdsManager& m) { EXPECT_FALSE(m._TestMode); }},
    {"IdsOfOtherKindsReadAsTheirText", R"({"AllEnabled": true, "AdIDs": {"PlinthAppID": 1486550, "ISAPPID": null}})",
     false,
     {kEnabled},
     [](const KavoAdsManager& m) {
       // The JSON number 1486550 becomes the text "1486550", but null becomes no value rather than
       // the text "null".
       EXPECT_EQ(m._kavoAdNetworkIDS._plinthAppID, "1486550");
       EXPECT_EQ(m._kavoAdNetworkIDS._ISAPPID, std::nullopt);
     }},
    {"AdIDsNotAnObjectCountsAsMissing", R"({"AllEnabled": true, "AdIDs": ["a"]})", false, {kEnabled, kFormat},
     [](const KavoAdsManager& m) { EXPECT_EQ(m._kavoAdNetworkIDS._admobAppID, "scene-app"); }},
    {"AdTypeNotAnObjectKeepsTheRecords", R"({"AllEnabled": true, "AdIDs": {}, "AdType": "Banner"})", false,
     {kEnabled, "AdMediationServerController: Error in json response format: \"AdType\" is not an object; mediation records kept"},
     [](const KavoAdsManager& m) { EXPECT_EQ(Inter(m)[0]._placeholderName, P::HomeBtn); }},
    {"SectionsOfTheWrongKindReadAsEmpty", R"({"AllEnabled": true, "AdIDs": {}, "AdType": {
        "BanerAd": true, "Interstitial": {"placeholder": ["GamePlayFail"]}, "Rewarded": 7}})",
     true,
     {kEnabled,
      "AdMediationServerController: Error in json response format: \"BanerAd\" is not an object; read as empty",
      "AdMediationServerController: Error in json response format: \"Interstitial.placeholder\" is not an object; read as empty",
      "AdMediationServerController: Error in json response format: \"Rewarded\" is not an object; read as empty"},
     [](const KavoAdsManager& m) {
       // "BanerAd" is the bare value true in this document, which must not be taken for "Enabled":
       // true.
       EXPECT_FALSE(m._kavoAdType->_kavoBannerMediation._isEnabled);
       EXPECT_EQ(m._kavoAdType->_kavoBannerMediation._position, BannerPosition::Top);
       EXPECT_TRUE(Inter(m).empty());
       EXPECT_TRUE(Rew(m).empty());
     }},
    {"APlaceholderEntryOfTheWrongKindHasNoNetworks", R"({"AllEnabled": true, "AdIDs": {}, "AdType": {
        "Interstitial": {"placeholder": {"GamePlayFail": "Admob", "PauseBtn": {"Network": "Admob"}}}}})",
     true,
     {kEnabled,
      "AdMediationServerController: Error in json response format: \"Interstitial.placeholder.GamePlayFail\" is not an object; read as empty"},
     [](const KavoAdsManager& m) {
       // Both placeholders stay in the list, only without networks. The first is a text instead of
       // an object and is reported; the second is an object whose "Network" is a text, which is
       // read as empty without a line.
       ASSERT_EQ(Inter(m).size(), 2u);
       EXPECT_TRUE(Inter(m)[0]._adNetworkName.empty());
       EXPECT_TRUE(Inter(m)[1]._adNetworkName.empty()) << "a Network that is not an array has no items";
     }},
    {"DuplicatedPlaceholderKeepsItsFirstPlaceAndLastValue", R"({"AllEnabled": true, "AdIDs": {}, "AdType": {
        "Interstitial": {"placeholder": {"GamePlayFail": {"Network": ["Admob"]}, "PauseBtn": {"Network": ["Plinth"]},
                                         "GamePlayFail": {"Network": ["IronSource"]}}}}})",
     true,
     {kEnabled},
     [](const KavoAdsManager& m) {
       // Three entries in the document make two records. GamePlayFail comes first with Admob and
       // again last with IronSource: it keeps index 0 and takes IronSource, so PauseBtn stays at
       // index 1.
       ASSERT_EQ(Inter(m).size(), 2u);
       EXPECT_EQ(Inter(m)[0]._placeholderName, P::GamePlayFail);
       EXPECT_EQ(Inter(m)[0]._adNetworkName, (Networks{N::IRONSOURCE}));
       EXPECT_EQ(Inter(m)[1]._placeholderName, P::PauseBtn);
     }},
    {"UnknownNamesStayAsNone", R"({"AllEnabled": true, "AdIDs": {}, "AdType": {
        "Rewarded": {"placeholder": {"Bonus": {"Network": ["Admob", "Admob", "admob", 3, "Vungle"]}}}}})",
     true,
     {kEnabled},
     [](const KavoAdsManager& m) {
       ASSERT_EQ(Rew(m).size(), 1u);
       EXPECT_EQ(Rew(m)[0]._placeholderName, P::NONE);
       // Five items give five entries: the repeated "Admob" is not merged, and "admob" (case
       // matters), the number 3 and "Vungle" each become NONE in their own place instead of being
       // dropped.
       EXPECT_EQ(Rew(m)[0]._adNetworkName, (Networks{N::ADMOB, N::ADMOB, N::NONE, N::NONE, N::NONE}));
     }},
    {"BannerTextsThatMatchNothing", R"({"AllEnabled": true, "AdIDs": {}, "AdType": {
        "BanerAd": {"Enabled": "yes", "Position": "Center", "Size": "Leaderboard"}}})",
     true,
     {kEnabled},
     [](const KavoAdsManager& m) {
       const KavoBannerMediation& b = m._kavoAdType->_kavoBannerMediation;
       // "yes" reads as true by the same rule that makes "no" true for "AllEnabled".
       EXPECT_TRUE(b._isEnabled);
       EXPECT_EQ(b._position, BannerPosition::Top);
       EXPECT_EQ(b._size, BannerSize::Banner);
       // The document gives no "Network" at all, which leaves an empty list and adds no line.
       EXPECT_TRUE(b._adNetworkName.empty());
     }},
};

class DocumentTest : public rescue::testing::AdsTest, public ::testing::WithParamInterface<DocumentCase> {};

// Runs one table entry: builds a scene with known values, starts counting events, feeds the parsed
// document to the controller, then compares the events, the lines and the manager's state. The
// scene has to be filled first, since many cases are about which of its values survive.
TEST_P(DocumentTest, IsReadIntoTheManager) {
  const DocumentCase& c = GetParam();
  engine.CreateScene("Splash", [&](engine::Scene& s) {
    engine::GameObject& root = s.CreateObject("KavoAllPlugins");
    root.AddComponent<KavoLogsManager>()._DebugLog = true;
    auto& m = root.AddComponent<KavoAdsManager>();
    m.SetEnabled(false);  // not subscribed: only the test counts the event
    // Starts as true so that both outcomes show: TestModeFalse must turn it off, and a document
    // without the key must leave it on.
    m._TestMode = true;
    m._kavoAdType = SceneRecords();
    m._kavoAdNetworkIDS = SceneIds();
    // Keeps the manager within reach after the scene's lambda has returned.
    manager = &m;
  });
  // A count rather than a flag, so that an event raised twice fails as well.
  int events = 0;
  AdMediationServerController::onPopulateKavoAdsParmsCallback.Subscribe([&] { ++events; });
  log->Mark();
  auto document = engine::JsonNode::Parse(c.json);
  // Ends the test before an empty result would be dereferenced in the call below.
  ASSERT_TRUE(document.has_value());
  AdMediationServerController::Instance().populateKavoAdsParamsFromResponse(*document, *manager);
  EXPECT_EQ(events, c.event ? 1 : 0);
  EXPECT_EQ(PackageLines(), c.lines);
  // Comes last because an ASSERT inside it leaves only the check itself; the event and the lines
  // have been compared by then.
  c.check(*manager);
}

// Names each test after its entry, as in
// Documents/DocumentTest.IsReadIntoTheManager/AllEnabledNull, so a single document can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(Documents, DocumentTest, ::testing::ValuesIn(kDocuments),
                         [](const ::testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

}  // namespace
