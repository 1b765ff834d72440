// The three downloads of a start (mediation document, analytics document, cross-promotion
// content with its pictures) against real servers on 127.0.0.1, each broken in every way a
// network or a server can break it, one download at a time, and then the server itself broken for
// all three at once. For every cell the real program runs
// headless with a short request bound: it must reach the main menu within the splash's time,
// log the lines that name the failure, exit cleanly, leave the stored progress as it was, and
// the two downloads that were not broken must still have done their work.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <cstdlib>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/data_folder.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_pictures.h"
#include "tests/support/shell_command.h"

namespace {

using rescue::testing::CommandOutput;
using rescue::testing::RunCommand;
using rescue::testing::FileText;

namespace fs = std::filesystem;
using rescue::testing::LoopbackServer;
using Delivery = LoopbackServer::Delivery;

// Each download alone, or every one at once when the server itself is what is broken.
enum class Download { Mediation, Analytics, CrossPromotion, Every };

const char* NameOf(Download d) {
  switch (d) {
    case Download::Mediation: return "mediation";
    case Download::Analytics: return "analytics";
    case Download::CrossPromotion: return "cross promotion";
    case Download::Every: return "every download";
  }
  return "?";
}

constexpr const char* kMediationPath = "/AdsMediation/com.example.rescue.json";
constexpr const char* kAnalyticsPath = "/KavoAnalytics/com.example.rescue.json";
constexpr const char* kMoreAppsPath = "/CrossPromotion/MoreApps.json";
const std::vector<std::string> kPromoted = {"com.maker.alpha", "com.maker.beta"};

std::string IconPath(const std::string& p) { return "/CrossPromotion/Icons/" + p + ".png"; }
std::string InterstitialPath(const std::string& p) { return "/CrossPromotion/Interstitials/" + p + ".jpg"; }

// What a healthy server holds: the documents the game ships with, a promotion group with two
// other apps and real pictures for both.
void ServeEverything(LoopbackServer& server) {
  server.Set(kMediationPath, LoopbackServer::Body(FileText(fs::path(RESCUE_SOURCE_DIR) / "content/AdsMediation/com.example.rescue.json")));
  server.Set(kAnalyticsPath, LoopbackServer::Body(FileText(fs::path(RESCUE_SOURCE_DIR) / "content/KavoAnalytics/com.example.rescue.json")));
  server.Set("/CrossPromotion/GroupsController.php", LoopbackServer::Body("Group3"));
  server.Set("/CrossPromotion/EnableController.php", LoopbackServer::Body("1"));
  server.Set(kMoreAppsPath, LoopbackServer::Body(R"({"Group3":["com.maker.alpha","com.example.rescue","com.maker.beta"]})"));
  for (const std::string& p : kPromoted) {
    LoopbackServer::Answer icon = LoopbackServer::Body(rescue::testing::PngOf(96, 96, 0xE02020FF));
    icon.contentType = "image/png";
    server.Set(IconPath(p), icon);
    LoopbackServer::Answer picture = LoopbackServer::Body(rescue::testing::JpegOf(64, 36, 0x20C040FF));
    picture.contentType = "image/jpeg";
    server.Set(InterstitialPath(p), picture);
  }
}

// How a broken download fails, which decides what the game logs for it.
enum class Failure {
  Network,     // no answer: the request ends as a connection error
  Http,        // an answer with an error status
  Unreadable,  // an answer whose body is no JSON document
  Document,    // a document of the wrong kinds
  Picture,     // the cross promotion's pictures do not decode
};

// A document of the wrong kinds and the lines the game logs when it reads it.
struct WrongDocument {
  std::string text;
  std::vector<std::string> lines;
};

// Documents of the wrong kinds at each level (the top, the members, one level down).
std::array<WrongDocument, 3> WrongKindsOf(Download d) {
  switch (d) {
    case Download::Mediation:
      return {{{R"(["AllEnabled", true])", {"KavoAdsManager: Ads are Disabled From Server Side"}},
               {R"({"AllEnabled": "yes", "TestMode": [1], "AdIDs": "none", "AdType": 7})",
                {"KavoAdsManager: Ads are enabled From Server Side",
                 "AdMediationServerController: Error in json response format",
                 "\"AdType\" is not an object; mediation records kept"}},
               {R"({"AllEnabled": true, "TestMode": false, "AdIDs": {"AdmobAppID": 5, "ISAPPID": {}},
                    "AdType": {"Interstitial": [1, 2], "BanerAd": "top",
                               "Rewarded": {"placeholder": {"MainMenuPlay": {"Network": "KavoAds"}, "GamePlayFail": 3}}}})",
                {"KavoAdsManager: Ads are enabled From Server Side", "\"Interstitial\" is not an object; read as empty",
                 "\"BanerAd\" is not an object; read as empty", "\"Rewarded.placeholder.GamePlayFail\" is not an object"}}}};
    case Download::Analytics:
      return {{{R"([true, {"AnalyticsEnabled": true}])", {"KavoAnalyticsManager: Analytics are Disabled From Server Side"}},
               {R"({"AnalyticsEnabled": "yes", "DebugMode": {}, "AnalyticsIDs": "none"})",
                {"KavoAnalyticsManager: Analytics are enabled From Server Side",
                 "KavoAnalyticsServerController: Error in json response format"}},
               {R"({"AnalyticsEnabled": true, "DebugMode": 1, "AnalyticsIDs": {"FlurryID": {"a": 1}, "OneSignalID": [null]}})",
                {"KavoAnalyticsManager: Analytics are enabled From Server Side"}}}};
    case Download::Every:
      return {};
    case Download::CrossPromotion:
      return {{{R"(["Group3", "com.maker.alpha"])", {"MoreApps.json holds no list of apps for Group3"}},
               {R"({"Group3": {"com.maker.alpha": 1}, "Group1": 5})", {"MoreApps.json holds no list of apps for Group3"}},
               {R"({"Group3": [1, null, {"com.maker.alpha": true}, ["com.maker.beta"], "../../secret", "a b"]})",
                {"Skipped a listed package that is not a plain identifier: ../../secret",
                 "Skipped a listed package that is not a plain identifier: a b"}}}};
  }
  return {};
}

// The lines each download logs for a kind of failure (a part of some line each), and lines it
// must not log then.
struct Expected {
  std::vector<std::string> lines;
  std::vector<std::string> absent;
};
Expected LinesOf(Download d, Failure f) {
  const std::string fallbackOf[] = {"KavoLogsManager: KavoAdsManager: jsonString: ", "KavoLogsManager: KavoAnalyticsManager: jsonString: "};
  // Written on behalf of the manager's scene object.
  const std::string bodyOf[] = {"KavoLogsManager: GameObject: AllDataJson: ", "KavoLogsManager: GameObject: AllJsonData: "};
  const std::string notFound = "Package Name: com.example.rescue.json not Found On Server";
  if (d == Download::Every) return {{fallbackOf[0], fallbackOf[1]}, {"icon Loading start For Package"}};
  if (d == Download::CrossPromotion) {
    switch (f) {
      case Failure::Network:
      case Failure::Http: return {{}, {"icon Loading start For Package"}};
      case Failure::Unreadable: return {{"MoreApps.json holds no list of apps for Group3"}, {"icon Loading start For Package"}};
      case Failure::Document: return {};
      case Failure::Picture:
        return {{"icon Loading start For Package .... com.maker.beta", "Load Cross Promo Icon Error: com.maker.alpha: ",
                 "Load Cross Promo Icon Error: com.maker.beta: ", "LoadInterstitials: com.maker.alpha: ",
                 "LoadInterstitials: com.maker.beta: "},
                {"onCrossPromoIconLoaded", "CrossPromotionServerController__onInterstitialLoaded()"}};
    }
  }
  const int i = d == Download::Mediation ? 0 : 1;
  switch (f) {
    case Failure::Network: return {{fallbackOf[i]}, {bodyOf[i], notFound}};
    case Failure::Http: return {{notFound, fallbackOf[i]}, {bodyOf[i]}};
    case Failure::Unreadable: return {{bodyOf[i], "Error in json response format"}, {fallbackOf[i]}};
    case Failure::Document: return {{bodyOf[i]}, {fallbackOf[i]}};
    case Failure::Picture: return {};
  }
  return {};
}

// Where a fault's answer goes: the path, the broken server's own address, the download's
// documents of the wrong kinds.
struct Place {
  std::string path;
  std::string self;
  std::array<WrongDocument, 3> wrong;
};

// One fault: how it fails, the answer it puts on each of the broken download's paths, and a
// part of the request's error text that names it (empty when there is none).
struct Fault {
  using Answering = std::function<LoopbackServer::Answer(const Place&)>;
  Fault(std::string name, Failure failure, Answering answer, std::string errorText, int wrongLevel = -1, std::string host = {})
      : name(std::move(name)),
        failure(failure),
        answer(std::move(answer)),
        errorText(std::move(errorText)),
        wrongLevel(wrongLevel),
        host(std::move(host)) {}
  std::string name;
  Failure failure;
  std::function<LoopbackServer::Answer(const Place&)> answer;
  std::string errorText;
  int wrongLevel = -1;  // for Failure::Document: which of the download's wrong documents
  // For a broken server (Download::Every): the configuration host given to the game instead.
  std::string host;
};

// A self-signed certificate for 127.0.0.1 that the game is never told to trust.
constexpr const char* kUntrustedCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUf4gwZpfNMhsCZs+dSACUpRDx/oswCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyMzE3NDAxNFoYDzIxMjYxMTI5
MTc0MDE0WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQfagUjdVv0mIWNZHlxHNNjQWnWeKpBpoVCaTADStut2f7dT2RglFdf
XgCFIOxUevV8YJLWrkYgGEwiyrfenkElo2QwYjAdBgNVHQ4EFgQUcz2ftvgk8xMB
YUP5DD+fGi1peEkwHwYDVR0jBBgwFoAUcz2ftvgk8xMBYUP5DD+fGi1peEkwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IATtmrYmibk2Lbb+ohUstrjH62rQBmRRYdxYRbt/x++6AiEAzz/WM30a39Zei3p5
IfzSTx8UBD2exHP8bcpd6ZJ6T8Y=
-----END CERTIFICATE-----
)";
constexpr const char* kUntrustedKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgB6BypwLwQduAhumv
6GC6KzzbVdTMdPTQjCtOGJ9kwHyhRANCAAQfagUjdVv0mIWNZHlxHNNjQWnWeKpB
poVCaTADStut2f7dT2RglFdfXgCFIOxUevV8YJLWrkYgGEwiyrfenkEl
-----END PRIVATE KEY-----
)";

struct Cell {
  Download download;
  const Fault* fault;
};

struct Outcome {
  int exitCode = -1;
  std::string verdict;
  std::string log;
  double wallSeconds = 0;
};

// The progress a player had before the run, set by a run of its own.
const char* kSeed = R"(set-pref TotalStars 41
set-pref LevelNo 6
set-pref TotalLevelsUnlockMode1 9
set-pref totalcoins 12345
set-pref IsFirstLaunch 1
)";
const char* kProgressKept = R"(expect-pref TotalStars 41
expect-pref LevelNo 6
expect-pref TotalLevelsUnlockMode1 9
expect-pref totalcoins 12345
)";

Outcome RunGame(const fs::path& folder, const std::string& script, const std::string& arguments) {
  const fs::path scriptFile = folder / "cell.scn";
  std::ofstream(scriptFile) << script;
  const fs::path errFile = folder / "stderr.txt";
  const std::string command = std::string(RESCUE_BINARY) + " --headless --script " + scriptFile.string() + " --data-dir " +
                              (folder / "data").string() + " " + arguments + " 2>" + errFile.string();
  Outcome out;
  const auto start = std::chrono::steady_clock::now();
  const CommandOutput output = RunCommand(command);
  out.verdict = output.out;
  out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out.exitCode = output.exitCode;
  out.log = FileText(errFile);
  return out;
}

// The broken download's paths.
std::vector<std::string> PathsOf(Download d, bool pictures) {
  if (d == Download::Mediation) return {kMediationPath};
  if (d == Download::Analytics) return {kAnalyticsPath};
  if (!pictures) return {kMoreAppsPath};
  std::vector<std::string> paths;
  for (const std::string& p : kPromoted) {
    paths.push_back(IconPath(p));
    paths.push_back(InterstitialPath(p));
  }
  return paths;
}

// The script of one cell: the main menu within the splash's three seconds and a little, the
// progress as it was, and the work of the downloads that were not broken.
std::string ScriptOf(const Cell& cell) {
  std::string script = "until-active mainMenuPanel 4\nexpect-scene MainMenu\nseconds 1\n";
  script += kProgressKept;
  if (cell.download == Download::CrossPromotion || cell.download == Download::Every) {
    script += "expect-active _CrossPromoPannel no\n";
  } else {
    script += "expect-active _CrossPromoPannel yes\nexpect-image _CrossPromoPannel/OnClick on\n";
  }
  if (cell.download != Download::Mediation) script += "expect-log Ads are enabled From Server Side\n";
  if (cell.download != Download::Analytics) script += "expect-log Analytics are enabled From Server Side\n";
  return script;
}

TEST(FaultMatrixTest, EveryBrokenDownloadStillReachesTheMainMenuWithProgressKept) {
  const fs::path root = engine::MakeTemporaryDataFolder();
  // The broken server speaks https with a certificate the game trusts (--config-ca), so that it
  // may redirect: the configuration server's redirects are held to https.
  const rescue::testing::TestCertificate trusted;
  std::ofstream(root / "untrusted.pem") << kUntrustedCertificate;
  std::ofstream(root / "untrusted.key") << kUntrustedKey;
  LoopbackServer untrustedServer((root / "untrusted.pem").string(), (root / "untrusted.key").string());
  ASSERT_TRUE(untrustedServer.ok());
  ServeEverything(untrustedServer);

  const std::string closed = "https://127.0.0.1:" + std::to_string(rescue::testing::ClosedLoopbackPort());
  const std::string untrusted = untrustedServer.Url("");
  const std::size_t k100MB = 100u * 1024 * 1024;

  using A = LoopbackServer::Answer;
  auto wrongAt = [](int level) { return [level](const Place& p) { return LoopbackServer::Body(p.wrong[level].text); }; };
  const std::vector<Fault> faults = {
      {"connection refused", Failure::Network, [&](const Place& p) { return LoopbackServer::Redirect(closed + p.path); },
       "Couldn't connect to server"},
      {"name that does not resolve", Failure::Network,
       [](const Place& p) { return LoopbackServer::Redirect("https://nonexistent.invalid" + p.path); }, "Could not resolve host: nonexistent.invalid"},
      {"accepts and never answers", Failure::Network, [](const Place&) { return LoopbackServer::Hang(); }, "Request timed out after 1 s"},
      {"headers then a stall", Failure::Network,
       [](const Place&) { return LoopbackServer::Delivered(R"({"AllEnabled": true})", Delivery::HeadersThenStall); },
       "Request timed out after 1 s"},
      {"404", Failure::Http, [](const Place&) { return LoopbackServer::Body("no such file", 404); }, "404 Not Found"},
      {"500", Failure::Http, [](const Place&) { return LoopbackServer::Body("it broke", 500); }, "500 Internal Server Error"},
      {"redirect loop", Failure::Network, [](const Place& p) { return LoopbackServer::Redirect(p.self + p.path); },
       "Maximum (5) redirects followed"},
      {"redirect to a non-http scheme", Failure::Network,
       [](const Place&) { return LoopbackServer::Redirect("file:///etc/passwd"); }, "Protocol \"file\" not supported"},
      {"empty body", Failure::Unreadable, [](const Place&) { return LoopbackServer::Body(""); }, ""},
      {"truncated body", Failure::Network,
       [](const Place&) {
         return LoopbackServer::Delivered(R"({"AllEnabled": true, "AnalyticsEnabled": true, "Group3": ["com.maker.alpha"]})",
                                          Delivery::Truncated);
       },
       "transfer closed with"},
      {"body that is not JSON", Failure::Unreadable,
       [](const Place&) { return LoopbackServer::Body("<html><body>Gateway</body></html>"); }, ""},
      {"wrong kinds at the top", Failure::Document, wrongAt(0), "", 0},
      {"wrong kinds in the members", Failure::Document, wrongAt(1), "", 1},
      {"wrong kinds one level down", Failure::Document, wrongAt(2), "", 2},
      {"100 MB body", Failure::Network, [&](const Place&) { return LoopbackServer::Delivered("[", Delivery::Repeated, k100MB); },
       "Body larger than 8388608 bytes"},
      {"untrusted certificate", Failure::Network, [&](const Place& p) { return LoopbackServer::Redirect(untrusted + p.path); },
       "SSL certificate problem"},
      {"picture that is not a picture", Failure::Picture,
       [](const Place&) {
         A a = LoopbackServer::Body("GIF89a but not really");
         a.contentType = "image/png";
         return a;
       },
       "not a PNG or JPEG picture"},
      {"20000 x 20000 picture", Failure::Picture,
       [](const Place&) {
         A a = LoopbackServer::Body(rescue::testing::PngHeaderOnly(20000, 20000));
         a.contentType = "image/png";
         return a;
       },
       "the picture is more than 2048x2048 (20000x20000)"},
  };

  // The progress, stored once and copied into each cell's data folder.
  {
    fs::create_directories(root / "seed");
    const Outcome seeded = RunGame(root / "seed", kSeed, "--offline");
    ASSERT_EQ(seeded.exitCode, 0) << seeded.verdict << seeded.log;
  }

  std::vector<Cell> cells;
  // The server itself broken: its address refuses, does not resolve, or its certificate is not
  // trusted; every download fails at once and each falls back on its own.
  const std::vector<Fault> brokenServers = {
      {"connection refused", Failure::Network, nullptr, "Couldn't connect to server", -1, closed + "/"},
      {"name that does not resolve", Failure::Network, nullptr, "Could not resolve host: nonexistent.invalid", -1,
       "https://nonexistent.invalid/"},
      {"untrusted certificate", Failure::Network, nullptr, "SSL certificate problem", -1, untrusted + "/"},
  };

  for (Download d : {Download::Mediation, Download::Analytics, Download::CrossPromotion})
    for (const Fault& f : faults)
      if (f.failure != Failure::Picture || d == Download::CrossPromotion) cells.push_back({d, &f});
  for (const Fault& f : brokenServers) cells.push_back({Download::Every, &f});

  auto runCell = [&](std::size_t index) {
    const Cell& cell = cells[index];
    LoopbackServer server(trusted.certificateFile(), trusted.keyFile());
    if (!server.ok()) return Outcome{};
    ServeEverything(server);
    const auto wrong = WrongKindsOf(cell.download);
    if (cell.download != Download::Every)
      for (const std::string& p : PathsOf(cell.download, cell.fault->failure == Failure::Picture))
        server.Set(p, cell.fault->answer(Place{p, server.Url(""), wrong}));
    const fs::path folder = root / ("cell" + std::to_string(index));
    fs::create_directories(folder);
    fs::copy(root / "seed" / "data", folder / "data", fs::copy_options::recursive);
    const std::string host = cell.fault->host.empty() ? server.Url("/") : cell.fault->host;
    Outcome out = RunGame(folder, ScriptOf(cell), "--http-timeout 1 --config-ca " + trusted.certificateFile() + " --config-host " + host);
    server.Release();
    return out;
  };

  std::vector<Outcome> outcomes(cells.size());
  constexpr std::size_t kAtOnce = 8;
  for (std::size_t first = 0; first < cells.size(); first += kAtOnce) {
    std::vector<std::future<Outcome>> running;
    for (std::size_t i = first; i < std::min(cells.size(), first + kAtOnce); ++i)
      running.push_back(std::async(std::launch::async, runCell, i));
    for (std::size_t i = 0; i < running.size(); ++i) outcomes[first + i] = running[i].get();
  }

  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Cell& cell = cells[i];
    const Outcome& out = outcomes[i];
    SCOPED_TRACE(std::string(NameOf(cell.download)) + " / " + cell.fault->name);
    EXPECT_EQ(out.exitCode, 0) << out.verdict << out.log;
    // Every request is bounded by one second: a run that waits far longer is held by something.
    EXPECT_LT(out.wallSeconds, 30.0);
    Expected expected = LinesOf(cell.download, cell.fault->failure);
    if (!cell.fault->errorText.empty()) expected.lines.push_back(cell.fault->errorText);
    if (cell.fault->wrongLevel >= 0) {
      const auto wrong = WrongKindsOf(cell.download);
      for (const std::string& line : wrong[static_cast<std::size_t>(cell.fault->wrongLevel)].lines) expected.lines.push_back(line);
    }
    for (const std::string& line : expected.lines)
      EXPECT_NE(out.log.find(line), std::string::npos) << "no line with \"" << line << "\" in\n" << out.log;
    for (const std::string& line : expected.absent)
      EXPECT_EQ(out.log.find(line), std::string::npos) << "a line with \"" << line << "\" in\n" << out.log;
    EXPECT_EQ(out.log.find("root:x:0:0"), std::string::npos) << "a local file was read through a redirect";
    EXPECT_EQ(out.log.find("runtime error"), std::string::npos) << out.log;
    EXPECT_EQ(out.log.find("AddressSanitizer"), std::string::npos) << out.log;
    if (const char* keep = std::getenv("RESCUE_MATRIX_LOGS")) {
      std::string name = std::string(NameOf(cell.download)) + " - " + cell.fault->name + ".log";
      std::replace(name.begin(), name.end(), ' ', '_');
      std::ofstream(fs::path(keep) / name) << out.verdict << out.log;
    }
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
