// The document checker on a table of small folders: a good one that passes, and one folder per
// finding, each changed from the good one in one place. The mediation findings come from the
// game's own reader and network start-up.
#include <gtest/gtest.h>

#include <time.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/web/web_settings.h"
#include "server/check/checker.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/test_pictures.h"
#include "tests/server/server_fixture.h"

namespace {

using Json = nlohmann::ordered_json;
using rescue::testing::JpegPicture;
using rescue::testing::PngPicture;
using rescue::testing::ScratchFolder;

// Builds a content folder that passes, changes it, runs the checker and reads the exit code and
// the printed report. GoodFolder writes the documents and pictures, Check runs the checker
// in-process and collects the "FAIL " lines, and the case tables demand that every such line names
// the changed file. The paths below are shared by the folder, the changes and the expectations, so
// they must agree with where the checker looks. Two tests lower process-wide limits, which later
// tests would inherit if they were not put back.
constexpr const char* kId = "com.example.rescue";
constexpr const char* kMediation = "AdsMediation/com.example.rescue.json";
constexpr const char* kAnalytics = "KavoAnalytics/com.example.rescue.json";
constexpr const char* kGroups = "CrossPromotion/groups.json";
constexpr const char* kEnabled = "CrossPromotion/enabled.json";
constexpr const char* kMoreApps = "CrossPromotion/MoreApps.json";
constexpr const char* kIconA = "CrossPromotion/Icons/com.example.a.png";
constexpr const char* kInterB = "CrossPromotion/Interstitials/com.example.b.jpg";

// Every call builds a new document, so a test may change its copy freely. The lists have to name
// only networks that have both an id and ads of that kind, or the good folder itself would produce
// findings.
Json GoodMediation() {
  const Json all = Json::array({"Admob", "Plinth", "IronSource"});
  Json interstitial = Json::object();
  // The seven places at which interstitials are listed. Taking out one the game asks for would be
  // a finding, as the case table shows with RewardedLocation2.
  for (const char* p : {"MainMenuPlay", "ItemSelectNext", "GamePlayComplete", "GamePlayFail", "SettingsBtn", "PauseBtn", "Location1"})
    interstitial[p]["Network"] = all;
  // The only list that names KavoAds, and so the one behind the expected KAVOADS start-up note. It
  // stays out of the rewarded lists, where it would be a finding.
  interstitial["PauseBtn"]["Network"] = Json::array({"KavoAds", "IronSource"});
  Json rewarded = Json::object();
  for (const char* p : {"MainMenuRewarded", "LvlSelectionRewarded", "RewardedLocation1", "RewardedLocation2"}) rewarded[p]["Network"] = all;
  // In nlohmann JSON a brace list becomes an object when each element is a pair led by a string,
  // and otherwise an array, so {"Admob"} turns into ["Admob"]. "BanerAd" is spelled as the changes
  // below address it; altering it in one place would make them edit another key.
  return Json{
      {"AllEnabled", true},
      {"TestMode", true},
      {"AdIDs",
       {{"AdmobAppID", "app"}, {"AdmobBannerID", "banner"}, {"AdmobInterstitialID", "inter"}, {"AdmobRewardedID", "rewarded"},
        {"PlinthAppID", "plinth"}, {"ISAPPID", "is-key"}}},
      {"AdType",
       {{"BanerAd", {{"Enabled", true}, {"Position", "BottomCentre"}, {"Network", {"Admob"}}}},
        {"Interstitial", {{"placeholder", interstitial}}},
        {"Rewarded", {{"placeholder", rewarded}}}}},
  };
}

Json GoodAnalytics() {
  // The Flurry key must not be empty, as that is a finding of its own, and its text returns in the
  // report as "Flurry (key flurry-key)".
  return Json{{"AnalyticsEnabled", true}, {"DebugMode", false}, {"AnalyticsIDs", {{"FlurryID", "flurry-key"}, {"OneSignalID", "os"}}}};
}

// A folder with which nothing would fail: three apps in Group1, the game's own among them.
class GoodFolder {
 public:
  GoodFolder() {
    // A change that does nothing writes the good document by the same route the tests use for
    // their variants.
    Mediation([](Json&) {});
    Analytics([](Json&) {});
    folder.Write(kGroups, R"({"com.example.rescue": "Group1"})");
    folder.Write(kEnabled, R"({"com.example.rescue": "1"})");
    // The game's own identifier stands in the middle of the list and gets no pictures below. The
    // folder still passes, because the report promotes only com.example.a and com.example.b.
    folder.Write(kMoreApps, R"({"Group1": ["com.example.a", "com.example.rescue", "com.example.b"]})");
    // Two apps, so that spoiling a picture of one leaves another that loads and no finding about
    // the whole group arises. The sizes return in the report as "64x64 PNG" and "320x180 JPEG".
    for (const char* app : {"com.example.a", "com.example.b"}) {
      folder.Write(std::string("CrossPromotion/Icons/") + app + ".png", PngPicture(64, 64));
      folder.Write(std::string("CrossPromotion/Interstitials/") + app + ".jpg", JpegPicture(320, 180));
    }
  }
  // Starts from the good document on each call, not from what the folder holds, so a second call
  // discards the change made by the first.
  void Mediation(const std::function<void(Json&)>& change) const {
    Json doc = GoodMediation();
    change(doc);
    folder.Write(kMediation, doc.dump(2));
  }
  void Analytics(const std::function<void(Json&)>& change) const {
    Json doc = GoodAnalytics();
    change(doc);
    folder.Write(kAnalytics, doc.dump(2));
  }
  ScratchFolder folder;
};

struct CheckRun {
  // A value the expectations never accept, as they look for 0 or 1.
  int exitCode = -1;
  std::string output;
  std::vector<std::string> failLines;
};

// An empty identifier list is different from the default: the checker then works out for itself
// which identifiers to check.
CheckRun Check(const GoodFolder& good, std::vector<std::string> identifiers = {kId}) {
  std::ostringstream out;
  CheckRun run;
  run.exitCode = rescue::server::RunCheck(good.folder.path().string(), std::move(identifiers), out);
  run.output = out.str();
  std::istringstream lines(run.output);
  // Whole lines are kept, so a test can look for the file and the finding in the same line. The
  // report as a whole stays in output for notes that are not failures.
  for (std::string line; std::getline(lines, line);)
    if (line.find("FAIL ") != std::string::npos) run.failLines.push_back(line);
  return run;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CheckerTest, AGoodFolderPassesAndTellsWhatTheGameWouldDo) {
  GoodFolder good;
  const CheckRun run = Check(good);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.failLines.empty()) << run.output;
  // The notes cover what the checker derived and what the game's own code logged during start-up.
  // Admob alone is listed for the banner, so PLINTH and IRONSOURCE are expected without "banner"
  // in their lines, although both have ids.
  for (const char* note : {
           "ads: on",
           "test mode: on",
           "game log: KavoAdsManager: Ads are enabled From Server Side",
           "game log: KavoAdsManager: Iron Source Banner ad not at No.1 in list",
           "network ADMOB: initialised for banner, interstitial, rewarded",
           "network PLINTH: initialised for interstitial, rewarded",
           "network KAVOADS: initialised for interstitial",
           "network IRONSOURCE: initialised for interstitial, rewarded",
           "banner: enabled, networks ADMOB",
           "interstitial PauseBtn: KAVOADS, IRONSOURCE",
           "rewarded RewardedLocation2: ADMOB, PLINTH, IRONSOURCE",
           "analytics: on",
           "networks: Flurry (key flurry-key), PLINTH analytics",
           "group: Group1",
           "enabled: 1",
           "promoted apps: com.example.a, com.example.b",
           "com.example.b: icon 64x64 PNG, interstitial 320x180 JPEG",
           "nothing would fail",
       })
    EXPECT_TRUE(Has(run.output, note)) << "missing \"" << note << "\" in\n" << run.output;
}

// One row of the table: how to spoil a good folder, which file must be blamed and what must be
// said about it.
struct FindingCase {
  const char* name;
  std::function<void(GoodFolder&)> change;
  const char* file;     // every finding names this file
  const char* finding;  // and one of them says this
};

TEST(CheckerTest, EachProblemIsAFindingThatNamesItsFile) {
  // The returned function outlives this call, so f is captured by value; a reference would dangle
  // by the time the loop applies the change.
  auto mediation = [](std::function<void(Json&)> f) { return [f](GoodFolder& g) { g.Mediation(f); }; };
  auto analytics = [](std::function<void(Json&)> f) { return [f](GoodFolder& g) { g.Analytics(f); }; };
  // The bytes are copied into the function, while the file is kept as a pointer, which holds
  // because the callers pass the constants above.
  auto write = [](const char* file, std::string bytes) { return [file, bytes](GoodFolder& g) { g.folder.Write(file, bytes); }; };
  auto remove = [](const char* file) { return [file](GoodFolder& g) { g.folder.Remove(file); }; };
  // One change may cause several findings, and the table names just one. Emptying
  // AdmobInterstitialID, for example, affects every interstitial list with Admob in it, and the
  // case asks for MainMenuPlay. The other findings are fine as long as they blame the same file,
  // so a new row must not spoil a second document or leave a whole kind of picture without one
  // that loads.
  const std::vector<FindingCase> cases = {
      {"no mediation document", remove(kMediation), kMediation, "missing: the server would answer 404"},
      {"mediation not JSON", write(kMediation, "{\"AllEnabled\": tru"), kMediation,
       "the game would log \"GameObject: Error in json response format\""},
      {"mediation not an object", write(kMediation, "[{\"AllEnabled\": true}]"), kMediation,
       "is not a JSON object: the game would find no \"AllEnabled\" and switch ads off"},
      {"no ids", mediation([](Json& d) { d.erase("AdIDs"); }), kMediation,
       "the game would log \"AdMediationServerController: Error in json response format\""},
      {"no mediation records", mediation([](Json& d) { d.erase("AdType"); }), kMediation, "no \"AdType\""},
      {"a section of the wrong kind", mediation([](Json& d) { d["AdType"]["Rewarded"] = 5; }), kMediation,
       "\"Rewarded\" is not an object; read as empty"},
      {"unknown placeholder", mediation([](Json& d) { d["AdType"]["Interstitial"]["placeholder"]["Bogus"]["Network"] = {"Admob"}; }),
       kMediation, "interstitial placeholder \"Bogus\" is no placeholder the game knows: it reads as NONE"},
      {"unknown network", mediation([](Json& d) { d["AdType"]["Interstitial"]["placeholder"]["GamePlayFail"]["Network"] = {"Admobb", "Plinth"}; }),
       kMediation, "interstitial GamePlayFail: \"Admobb\" is no network name (NONE)"},
      {"house ads in a rewarded list", mediation([](Json& d) { d["AdType"]["Rewarded"]["placeholder"]["MainMenuRewarded"]["Network"] = {"KavoAds", "Admob"}; }),
       kMediation, "rewarded MainMenuRewarded: KAVOADS has no rewarded ads in the game; the request would end there"},
      {"a network without adapter", mediation([](Json& d) { d["AdType"]["Interstitial"]["placeholder"]["Location1"]["Network"] = {"Facebook", "Admob"}; }),
       kMediation, "interstitial Location1: FACEBOOK has no interstitial ads in the game"},
      {"a listed network without its id", mediation([](Json& d) { d["AdIDs"]["AdmobInterstitialID"] = ""; }), kMediation,
       "interstitial MainMenuPlay: ADMOB would not be initialised for interstitial ads"},
      {"IronSource without its key", mediation([](Json& d) { d["AdIDs"].erase("ISAPPID"); }), kMediation,
       "rewarded MainMenuRewarded: IRONSOURCE would not be initialised for rewarded ads"},
      {"an empty rewarded waterfall", mediation([](Json& d) { d["AdType"]["Rewarded"]["placeholder"]["MainMenuRewarded"]["Network"] = Json::array(); }),
       kMediation, "rewarded MainMenuRewarded lists no network"},
      {"a placeholder the game asks for is missing", mediation([](Json& d) { d["AdType"]["Rewarded"]["placeholder"].erase("RewardedLocation2"); }),
       kMediation, "the game asks for rewarded RewardedLocation2, which the document lacks"},
      {"a banner no network shows", mediation([](Json& d) { d["AdType"]["BanerAd"]["Network"] = {"Plinth"}; }), kMediation,
       "the banner is enabled, yet no network would show it"},
      {"no analytics document", remove(kAnalytics), kAnalytics, "missing: the server would answer 404"},
      {"analytics not JSON", write(kAnalytics, "AnalyticsEnabled=1"), kAnalytics, "does not parse"},
      {"analytics not an object", write(kAnalytics, "true"), kAnalytics, "is not a JSON object"},
      {"analytics without ids", analytics([](Json& d) { d.erase("AnalyticsIDs"); }), kAnalytics, "no \"AnalyticsIDs\" object"},
      {"analytics without a Flurry key", analytics([](Json& d) { d["AnalyticsIDs"]["FlurryID"] = ""; }), kAnalytics,
       "\"FlurryID\" is empty: Flurry would not start (\"Flurry Id empty\")"},
      {"identifier without a group", write(kGroups, R"({"com.example.other": "Group1"})"), kGroups, "the group request would fail (404"},
      {"a group the game does not know", write(kGroups, R"({"com.example.rescue": "Group7"})"), kGroups,
       "\"Group7\" is not Group1 to Group5: the game would log \"PackageName Missmatch\""},
      {"an enable flag that is not 1 or 0", write(kEnabled, R"({"com.example.rescue": "yes"})"), kEnabled, "the enable request would fail"},
      {"no app list", remove(kMoreApps), kMoreApps, "missing: no app would be promoted"},
      {"no list for the group", write(kMoreApps, R"({"Group2": ["com.example.a"]})"), kMoreApps, "has no list for Group1"},
      {"an icon missing", remove(kIconA), kIconA, "missing: the game would skip this app"},
      {"an icon that does not decode", write(kIconA, std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'x')), kIconA,
       "is a PNG picture that does not decode"},
      {"an icon over the size limit", write(kIconA, PngPicture(2049, 16)), kIconA, "is 2049x16, over the limit of 2048x2048"},
      {"an interstitial that is no picture", write(kInterB, "<html>not found</html>"), kInterB, "is neither a PNG nor a JPEG picture"},
      {"an empty interstitial", write(kInterB, ""), kInterB, "is empty"},
      {"a listed package that climbs out of the picture folders",
       write(kMoreApps, R"({"Group1": ["com.example.a", "../com.example.b", "com.example.b"]})"), kMoreApps,
       "an entry of Group1 is not a plain package identifier (letters, digits, '.', '_'): \"../com.example.b\"; the game would skip it"},
      {"a listed package with a quote in it", write(kMoreApps, R"({"Group1": ["com.example.a", "com.example.b\"x", "com.example.b"]})"),
       kMoreApps, "is not a plain package identifier (letters, digits, '.', '_'): \"com.example.b\"x\""},
      {"an icon the engine refuses though its header is fine", write(kIconA, PngPicture(64, 64).substr(0, 60)), kIconA,
       "is a PNG picture that does not decode"},
  };
  for (const FindingCase& c : cases) {
    // A new folder for each row, so changes do not add up and the order of the table does not
    // matter.
    GoodFolder good;
    c.change(good);
    const CheckRun run = Check(good);
    EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.output;
    bool said = false;
    for (const std::string& line : run.failLines) {
      // Checked on every failing line, not just the expected one. With the icon of com.example.a
      // removed, a further finding against MoreApps.json would fail here; none is due, since the
      // icon of com.example.b still loads.
      EXPECT_TRUE(Has(line, std::string("FAIL ") + c.file + ": ")) << c.name << ": a finding about another file: " << line;
      // Once one line matches, the result stays true; later lines are then checked only for the
      // file they name.
      said = said || Has(line, c.finding);
    }
    // Also catches a run without any failing line, for which the loop above has nothing to check.
    EXPECT_TRUE(said) << c.name << ": no finding says \"" << c.finding << "\" in\n" << run.output;
  }
}

// A maker who wants no interstitial at a place lists no network there: told, not failed.
TEST(CheckerTest, AnInterstitialWithNoNetworkIsTheMakersChoice) {
  GoodFolder good;
  // The same empty list under a rewarded placeholder is a finding in the table above; for an
  // interstitial it must leave the exit code at 0.
  good.Mediation([](Json& d) { d["AdType"]["Interstitial"]["placeholder"]["MainMenuPlay"]["Network"] = Json::array(); });
  const CheckRun run = Check(good);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Has(run.output, "interstitial MainMenuPlay lists no network: no ad is shown there")) << run.output;
}

TEST(CheckerTest, WhenEveryPictureOfAKindFailsTheHouseAdsWouldNeverShow) {
  GoodFolder good;
  // Takes the icons of both apps at once, so no icon is left that loads, while the interstitials
  // stay in place.
  good.folder.Remove("CrossPromotion/Icons");
  const CheckRun run = Check(good);
  EXPECT_EQ(run.exitCode, 1);
  // The summary blames the app list, not a picture, because it concerns the group as a whole and
  // comes on top of the findings for the single icons.
  EXPECT_TRUE(Has(run.output, "FAIL CrossPromotion/MoreApps.json: Group1 gives no icon that would load: the icon button would stay hidden"))
      << run.output;
  // The two kinds are judged separately: missing icons must not lead to a verdict on interstitials
  // that load.
  EXPECT_FALSE(Has(run.output, "gives no interstitial picture")) << run.output;
}

// A download over the web layer's cap is cut off, so its app is skipped like a missing one.
TEST(CheckerTest, APictureOverTheDownloadLimitWouldBeSkipped) {
  // The cap is a process-wide setting shared with the game code the checker runs, so its old value
  // is kept for restoring after the run.
  const std::size_t cap = engine::WebSettings::maxBodyBytes;
  engine::WebSettings::maxBodyBytes = 4096;
  GoodFolder good;
  // The good icon measures 64x64 as well, yet its simpler picture fits below the cap. Noise hardly
  // compresses, so here the number of bytes trips the limit and not the dimensions.
  const std::string noise = rescue::testing::NoisePng(64, 64);
  // Guards the premise: were the noise to fit into 4096 bytes, the checks below would fail for a
  // reason that has nothing to do with the checker.
  ASSERT_GT(noise.size(), 4096u);
  good.folder.Write(kIconA, noise);
  const CheckRun run = Check(good);
  // Put back before the expectations, so that evaluating them no longer happens under the lowered
  // cap.
  engine::WebSettings::maxBodyBytes = cap;
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_TRUE(Has(run.output, std::string("FAIL ") + kIconA + ": is " + std::to_string(noise.size()) +
                                  " bytes, over the download limit of 4096: the game would skip this app"))
      << run.output;
  // The game's own loader ran into the same cap, so the finding and the game's log line have to
  // agree on the limit.
  EXPECT_TRUE(Has(run.output, "game log: CrossPromotionServerController: Load Cross Promo Icon Error: Body larger than 4096 bytes"))
      << run.output;
  EXPECT_TRUE(Has(run.output, "com.example.b: icon 64x64 PNG")) << "the other app still loads\n" << run.output;
}

// Measures the CPU time of the calling thread, not elapsed time, so a busy machine does not
// stretch the result. Waiting and work on other threads are not included. Only the difference
// between two readings taken on one thread has a meaning.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  // Joins whole seconds and nanoseconds: 2 s and 500000000 ns give 2.5.
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Group1 listing the two good apps by turns, `apps` entries in all.
std::string LongAppList(int apps) {
  std::string list = "{\"Group1\": [";
  // Even positions get com.example.a and odd ones com.example.b, with a comma before all but the
  // first. For 3 apps the list reads a, b, a.
  for (int i = 0; i < apps; ++i) list += std::string(i ? ", " : "") + (i % 2 ? "\"com.example.b\"" : "\"com.example.a\"");
  return list + "]}";
}

// Content made to hang or exhaust the checker: the game's own limits are applied first (its
// download cap, then its picture rules, by its own decoders), each as a finding that says what
// the game would do, and the check of the identifier stays a fraction of a second of work (10 s
// is the bound it must keep). Big files are holes, so the folder costs no disk.
TEST(CheckerTest, HostileContentIsHeldToTheGamesLimitsAndCheckedInBoundedWork) {
  // A binary megabyte, in a type wide enough for 3 GB. 3072 * MB is 3221225472, the byte count in
  // the icon finding, and 12 * MB + MB / 2 is 13107200, reported as 12.5 MB.
  constexpr std::uintmax_t MB = 1024 * 1024;
  // Writes a file that has the size but hardly any stored data, so a 3 GB case needs neither disk
  // space nor time to fill it.
  auto sparse = [](const char* file, std::uintmax_t size) { return [file, size](GoodFolder& g) { g.folder.WriteSparse(file, size); }; };
  auto write = [](const char* file, std::string bytes) { return [file, bytes](GoodFolder& g) { g.folder.Write(file, bytes); }; };
  struct HostileCase {
    const char* name;
    std::function<void(GoodFolder&)> change;
    const char* file;
    const char* finding;
    const char* gameLine;  // a line the game's own code logs about it, or null
  };
  // The expected texts contain the default limits, 8388608 bytes or 8 MB for a download and 200
  // apps for a list, so a change of either default has to be repeated here. The list of 100,000
  // apps takes about 17 bytes for each entry, some 1.7 MB, and therefore passes the download cap
  // and is stopped by the count. The two picture bombs are small files too, so they get as far as
  // the decoders and are refused there.
  const std::vector<HostileCase> cases = {
      {"a mediation document over the download cap", sparse(kMediation, 12 * MB + MB / 2), kMediation,
       "is 12.5 MB, over the game's 8 MB download cap: the game gives up on it and reads its built-in copy", nullptr},
      {"an analytics document of 3 GB", sparse(kAnalytics, 3072 * MB), kAnalytics,
       "is 3 GB, over the game's 8 MB download cap: the game gives up on it and reads its built-in copy", nullptr},
      {"a groups.json of 3 GB", sparse(kGroups, 3072 * MB), kGroups,
       "the group request would fail (500 CrossPromotion/groups.json is 3 GB, larger than the 8 MB the server reads): no cross promotion",
       nullptr},
      {"an enabled.json of 3 GB", sparse(kEnabled, 3072 * MB), kEnabled,
       "the enable request would fail (CrossPromotion/enabled.json is 3 GB, larger than the 8 MB the server reads)", nullptr},
      {"an app list over the download cap", sparse(kMoreApps, 20 * MB), kMoreApps,
       "is 20 MB, over the game's 8 MB download cap: the game gives up on it and promotes no app",
       "game log: Body larger than 8388608 bytes"},
      {"an app list of 100,000 apps", write(kMoreApps, LongAppList(100000)), kMoreApps,
       "Group1 lists 100000 apps, more than the 200 the checker looks at: the rest are not checked, and the game would fetch two "
       "pictures for each of them, one after another, before it shows any",
       nullptr},
      {"an icon of 3 GB", sparse(kIconA, 3072 * MB), kIconA,
       "is 3221225472 bytes, over the download limit of 8388608: the game would skip this app",
       "game log: CrossPromotionServerController: Load Cross Promo Icon Error: Body larger than 8388608 bytes"},
      {"an icon whose data inflates to 7.8 GB", write(kIconA, rescue::testing::InflateBombPng()), kIconA,
       "is a PNG picture that does not decode (its compressed data goes on past the last row): the game would skip this app",
       "game log: CrossPromotionServerController: Load Cross Promo Icon Error: com.example.a: the picture does not decode (its "
       "compressed data goes on past the last row)"},
      {"an interstitial of 65,000 scans", write(kInterB, rescue::testing::ScanBombJpeg()), kInterB,
       "is a JPEG picture that does not decode (more than 100 scans): the game would skip this app",
       "game log: CrossPromotionServerController: LoadInterstitials: com.example.b: the picture does not decode (more than 100 scans)"},
  };
  for (const HostileCase& c : cases) {
    GoodFolder good;
    c.change(good);
    // The clock starts after the folder has been built and spoiled, so the cost of making the
    // content is not charged to the checker.
    const double before = ThreadCpuSeconds();
    const CheckRun run = Check(good);
    const double spent = ThreadCpuSeconds() - before;
    // Checked for each case alone, so one slow case cannot hide behind quick ones.
    EXPECT_LT(spent, 10.0) << c.name;
    EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.output;
    bool said = false;
    for (const std::string& line : run.failLines) {
      EXPECT_TRUE(Has(line, std::string("FAIL ") + c.file + ": ")) << c.name << ": a finding about another file: " << line;
      // The finding must stand in a failing line; the game's own line is looked for separately, in
      // the whole report.
      said = said || Has(line, c.finding);
    }
    EXPECT_TRUE(said) << c.name << ": no finding says \"" << c.finding << "\" in\n" << run.output;
    // The game's lines are printed as notes and not as failures, so failLines would not hold them.
    // A null pointer means the case makes no claim about the game's log.
    if (c.gameLine) {
      EXPECT_TRUE(Has(run.output, c.gameLine)) << c.name << ": no \"" << c.gameLine << "\" in\n" << run.output;
    }
  }
}

// Each picture is bounded by the game's rules, a long list of them by the checker's own time for
// one identifier: the pictures after it are findings of their own, and no verdict on the whole
// group is drawn from the ones that were not looked at.
TEST(CheckerTest, PicturesPastTheCheckersTimeAreReportedUnchecked) {
  // Kept because the budget is static and would otherwise stay at 0.2 s for the tests that follow.
  const double saved = rescue::server::CheckSettings::pictureSecondsPerIdentifier;
  rescue::server::CheckSettings::pictureSecondsPerIdentifier = 0.2;
  GoodFolder good;
  const std::string bomb = rescue::testing::ScanBombJpeg(1024, 200);  // refused at scan 101, after some real work
  std::string list = "{\"Group1\": [";
  // The index gives names from heavy0 to heavy19 in list order, so the first stands for pictures
  // checked in time and the last for those past the limit.
  for (int i = 0; i < 20; ++i) {  // the most a group promotes; far more than 0.2 s of decoding on any machine
    const std::string app = "com.example.heavy" + std::to_string(i);
    list += (i ? ", \"" : "\"") + app + "\"";
    // A small good icon for each app, so that the expected findings come from the interstitials.
    good.folder.Write("CrossPromotion/Icons/" + app + ".png", PngPicture(16, 16));
    good.folder.Write("CrossPromotion/Interstitials/" + app + ".jpg", bomb);
  }
  // Replaces the good app list, so com.example.a and com.example.b are no longer promoted, though
  // their pictures are still in the folder.
  good.folder.Write(kMoreApps, list + "]}");
  const double before = ThreadCpuSeconds();
  const CheckRun run = Check(good);
  const double spent = ThreadCpuSeconds() - before;
  rescue::server::CheckSettings::pictureSecondsPerIdentifier = saved;
  // The bound is for the whole run, with the documents and the network start-up included, and is
  // therefore well above the 0.2 s given to pictures.
  EXPECT_LT(spent, 5.0);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  // Decoded by the game before the time ran out; its reason is the game's own.
  EXPECT_TRUE(Has(run.output, "FAIL CrossPromotion/Interstitials/com.example.heavy0.jpg: would not load: the game logs \"the picture "
                              "does not decode (more than 100 scans)\": the game would skip this app"))
      << run.output;
  // A picture that was not looked at is still a failure, but one that gives the spent budget as
  // its reason and says nothing about the picture itself.
  EXPECT_TRUE(Has(run.output, "FAIL CrossPromotion/Interstitials/com.example.heavy19.jpg: not checked: the pictures before it used up "
                              "the 0.2 s of CPU time the checker gives one identifier's pictures"))
      << run.output;
  // Every picture that was checked failed, which would normally bring the verdict on the group. It
  // must be absent here, since the unchecked ones might load.
  EXPECT_FALSE(Has(run.output, "gives no interstitial picture that would load")) << run.output;
}

// At the cap exactly, a document is the game's: it is read and checked as any other.
TEST(CheckerTest, ADocumentOfExactlyTheDownloadCapIsRead) {
  GoodFolder good;
  // Written without indentation, so the text is far shorter than the cap and the resize below can
  // only lengthen it; shortening would cut the JSON.
  std::string document = GoodMediation().dump();
  document.resize(engine::WebSettings::maxBodyBytes, ' ');  // blanks after the object are still JSON
  good.folder.Write(kMediation, document);
  const CheckRun run = Check(good);
  // The cap is inclusive: with exactly 8388608 bytes the document passes, whereas the oversized
  // cases above are refused.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Has(run.output, "ads: on")) << run.output;
}

TEST(CheckerTest, SwitchesTurnedOffOnPurposeAreNoFindings) {
  // Each row pairs a switch with the note that proves how it was read. The text "TRUE" counts as
  // on like the boolean does, and the number 0 turns cross promotion off just as the text "0" is
  // accepted for it.
  const std::vector<std::pair<std::function<void(GoodFolder&)>, const char*>> cases = {
      {[](GoodFolder& g) { g.Mediation([](Json& d) { d["AllEnabled"] = false; }); }, "ads: off"},
      {[](GoodFolder& g) { g.Mediation([](Json& d) { d["AllEnabled"] = "TRUE"; }); }, "ads: on"},
      {[](GoodFolder& g) { g.Analytics([](Json& d) { d["AnalyticsEnabled"] = false; }); }, "analytics: off"},
      {[](GoodFolder& g) { g.folder.Write(kEnabled, R"({"com.example.rescue": 0})"); }, "cross promotion off"},
  };
  for (const auto& [change, note] : cases) {
    GoodFolder good;
    change(good);
    const CheckRun run = Check(good);
    // The exit code tells a deliberate choice from a mistake: a feature may be off and the folder
    // still passes.
    EXPECT_EQ(run.exitCode, 0) << note << "\n" << run.output;
    EXPECT_TRUE(Has(run.output, note)) << run.output;
  }
}

TEST(CheckerTest, WithoutIdentifiersEveryOneTheFolderNamesAndTheBuildsOwnAreChecked) {
  GoodFolder good;
  // This identifier gets a mediation document and nothing else, so its analytics document is
  // reported missing below.
  good.folder.Write("AdsMediation/com.example.second.json", GoodMediation().dump());
  // Adds an identifier that appears in this file alone, with its switch off. It is still checked,
  // and its mediation document is reported missing.
  good.folder.Write(kEnabled, R"({"com.example.rescue": "1", "com.example.third": "0"})");
  // The result is sorted and free of duplicates: com.example.rescue is named in several places of
  // the folder and listed once.
  EXPECT_EQ(rescue::server::IdentifiersIn(good.folder.path().string()),
            (std::vector<std::string>{"com.example.rescue", "com.example.second", "com.example.third"}));
  // The empty list replaces the default identifier and makes the checker gather them itself.
  const CheckRun run = Check(good, {});
  // RESCUE_IDENTIFIER comes from the build, not from the folder, and the line break makes sure the
  // report's line ends with it and does not merely contain it.
  EXPECT_TRUE(Has(run.output, std::string(RESCUE_IDENTIFIER) + "\n")) << run.output;
  EXPECT_TRUE(Has(run.output, "FAIL KavoAnalytics/com.example.second.json: missing")) << run.output;
  EXPECT_TRUE(Has(run.output, "FAIL AdsMediation/com.example.third.json: missing")) << run.output;
  // The good identifier cannot outweigh the others: findings for any of them make the whole run
  // fail.
  EXPECT_EQ(run.exitCode, 1);
}

TEST(CheckerTest, AFolderThatDoesNotExistFails) {
  std::ostringstream out;
  // With no folder there are no identifiers to gather, yet the result must be a failure and not an
  // empty run that passes.
  EXPECT_EQ(rescue::server::RunCheck("/nonexistent/rescue-content", {}, out), 1);
  // The folder's path stands where other findings name a file, so the line keeps the same form.
  EXPECT_TRUE(Has(out.str(), "FAIL /nonexistent/rescue-content: no such folder"));
}

}  // namespace
