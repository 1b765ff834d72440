// The program with a local promotion server: scenarios run through the command line against a
// loopback server holding the cross-promotion content (real PNG and JPEG pictures), so the icon
// on the main menu, its press, and the house interstitial served by the mediation are seen as a
// player would see them, at the same game time on any machine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/data_folder.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_pictures.h"
#include "tests/support/shell_command.h"

namespace {

using rescue::testing::CommandOutput;
using rescue::testing::RunCommand;
using rescue::testing::FileText;

using rescue::testing::LoopbackServer;

struct ScenarioRun {
  int exitCode = -1;
  std::string verdict;  // stdout
  std::string log;      // stderr
};

ScenarioRun RunScenario(const std::string& script, const std::string& arguments) {
  const auto folder = engine::MakeTemporaryDataFolder();
  const auto scriptFile = folder / "promo.scn";
  std::ofstream(scriptFile) << script;
  const auto errFile = folder / "stderr.txt";
  const std::string command = std::string(RESCUE_BINARY) + " --headless --script " + scriptFile.string() + " --data-dir " +
                              folder.string() + " " + arguments + " 2>" + errFile.string();
  ScenarioRun run;
  const CommandOutput output = RunCommand(command);
  run.verdict = output.out;
  run.exitCode = output.exitCode;
  run.log = FileText(errFile);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return run;
}

LoopbackServer::Answer Picture(std::string bytes, const char* type) {
  LoopbackServer::Answer a = LoopbackServer::Body(std::move(bytes));
  a.contentType = type;
  return a;
}

// Group3, enabled, two other apps and the game itself in the list.
void ServePromotion(LoopbackServer& server) {
  server.Set("/CrossPromotion/GroupsController.php", LoopbackServer::Body("Group3"));
  server.Set("/CrossPromotion/EnableController.php", LoopbackServer::Body("1"));
  server.Set("/CrossPromotion/MoreApps.json",
             LoopbackServer::Body(R"({"Group3":["com.maker.alpha","com.example.rescue","com.maker.beta"]})"));
  for (const char* package : {"com.maker.alpha", "com.maker.beta"}) {
    server.Set(std::string("/CrossPromotion/Icons/") + package + ".png",
               Picture(rescue::testing::PngOf(96, 96, 0xE02020FF), "image/png"));
    server.Set(std::string("/CrossPromotion/Interstitials/") + package + ".jpg",
               Picture(rescue::testing::JpegOf(640, 360, 0x20C040FF), "image/jpeg"));
  }
}

TEST(CrossPromotionProgramTest, TheMainMenuShowsTheIconAndAPressOpensItsStorePage) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  ServePromotion(server);
  const std::string script = R"(# the splash goes on to the main menu after three seconds
seconds 3.1
expect-scene MainMenu
expect-active mainMenuPanel yes
expect-active _CrossPromoPannel yes
expect-image _CrossPromoPannel/OnClick on
expect-image _CrossPromoPannel/_Bagde on
expect-active _CrossPromoPannel/HideBtnClick yes
expect-log icon Loading start For Package .... com.maker.alpha
expect-no-log For Package .... com.example.rescue
mark
click _CrossPromoPannel/OnClick
expect-event cp_icon_clk_com.maker.alpha 1
expect-log Open link: https://play.google.com/store/apps/details?id=com.maker.alpha
seconds 5
mark
click _CrossPromoPannel/OnClick
expect-event cp_icon_clk_com.maker.beta 1
)";
  const ScenarioRun run = RunScenario(script, "--config-host " + server.Url("/"));
  EXPECT_EQ(run.exitCode, 0) << run.verdict << run.log;
  EXPECT_EQ(server.Hits("/CrossPromotion/Icons/com.example.rescue.png"), 0);
}

TEST(CrossPromotionProgramTest, TheMediationServesTheHouseInterstitialAtAPlaceholder) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  ServePromotion(server);
  server.Set("/AdsMediation/com.example.rescue.json", LoopbackServer::Body(R"({
    "AllEnabled": true, "TestMode": true, "AdIDs": {},
    "AdType": {"Interstitial": {"placeholder": {"MainMenuPlay": {"Network": ["KavoAds"]}}}}
  })"));
  const std::string script = R"(seconds 3.1
expect-scene MainMenu
mark
click ModeSelection_Panel
expect-ad KAVOADS interstitial 1
expect-active _interstitialPanel yes
expect-image _interstitialPanel/_adImage on
expect-event cp_inter_Impr_com.maker.alpha 1
click _interstitialPanel/OnClick
expect-active _interstitialPanel no
expect-event cp_inter_clk_com.maker.alpha 1
expect-log Open link: https://play.google.com/store/apps/details?id=com.maker.alpha
)";
  const ScenarioRun run = RunScenario(script, "--config-host " + server.Url("/"));
  EXPECT_EQ(run.exitCode, 0) << run.verdict << run.log;
}

// A panel of the game: the analytics networks hear no pause or resume for it.
TEST(CrossPromotionProgramTest, TheHouseInterstitialSendsNoAppPauseAndAdsCloseClosesIt) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  ServePromotion(server);
  server.Set("/AdsMediation/com.example.rescue.json", LoopbackServer::Body(R"({
    "AllEnabled": true, "TestMode": true, "AdIDs": {},
    "AdType": {"Interstitial": {"placeholder": {"MainMenuPlay": {"Network": ["KavoAds"]}}}}
  })"));
  const std::string script = R"(seconds 3.1
expect-scene MainMenu
mark
click ModeSelection_Panel
expect-ad KAVOADS interstitial 1
expect-active _interstitialPanel yes
frames 2
expect-event OnApplicationPause 0
expect-event OnApplicationResume 0
# it stays up: unlike the stand-ins' ads it never closes by itself
seconds 5
expect-active _interstitialPanel yes
mark
ads close
expect-active _interstitialPanel no
frames 2
expect-event OnApplicationPause 0
expect-event OnApplicationResume 0
expect-event cp_inter_clk_com.maker.alpha 0
expect-no-log Open link:
expect-active modeSelection_Panel yes
)";
  const ScenarioRun run = RunScenario(script, "--config-host " + server.Url("/"));
  EXPECT_EQ(run.exitCode, 0) << run.verdict << run.log;
}

TEST(CrossPromotionProgramTest, WithoutTheServerTheMenuHasNoIconAndNothingBreaks) {
  const std::string script = R"(seconds 3.1
expect-scene MainMenu
expect-active _CrossPromoPannel no
click ModeSelection_Panel
expect-active modeSelection_Panel yes
)";
  const ScenarioRun run = RunScenario(script, "--offline");
  EXPECT_EQ(run.exitCode, 0) << run.verdict << run.log;
}

// Group3 lists 300 apps whose pictures all get `answer`.
void ServeThreeHundredApps(LoopbackServer& server, const LoopbackServer::Answer& answer) {
  server.Set("/CrossPromotion/GroupsController.php", LoopbackServer::Body("Group3"));
  server.Set("/CrossPromotion/EnableController.php", LoopbackServer::Body("1"));
  std::string list = R"({"Group3":[)";
  for (int i = 0; i < 300; ++i) {
    const std::string package = "com.maker.app" + std::to_string(i);
    list += (i ? ",\"" : "\"") + package + "\"";
    server.Set("/CrossPromotion/Icons/" + package + ".png", answer);
    server.Set("/CrossPromotion/Interstitials/" + package + ".jpg", answer);
  }
  server.Set("/CrossPromotion/MoreApps.json", LoopbackServer::Body(list + "]}"));
}

TEST(CrossPromotionProgramTest, ThreeHundredAppsWhosePicturesNeverAnswerDelayTheMenuByOneBoundAtMost) {
  // Which lines come depends on how much of the bound the program's own start took, so only the
  // menus are expected here; the fetch's lines are the fixture tests' business.
  const std::string script = R"(seconds 3.1
expect-scene MainMenu
expect-active _CrossPromoPannel no
)";
  // The same run against pictures that are missing at once and against pictures that never
  // answer: the difference is what the silent server cost, whatever the program's own pace.
  const auto timedRun = [&](LoopbackServer& server) {
    const auto start = std::chrono::steady_clock::now();
    const ScenarioRun run = RunScenario(script, "--config-host " + server.Url("/") + " --http-timeout 2");
    EXPECT_EQ(run.exitCode, 0) << run.verdict << run.log;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  LoopbackServer missing;
  ASSERT_TRUE(missing.ok());
  ServeThreeHundredApps(missing, LoopbackServer::Body("no such file", 404));
  const double baseline = timedRun(missing);
  LoopbackServer silent;
  ASSERT_TRUE(silent.ok());
  ServeThreeHundredApps(silent, LoopbackServer::Hang());
  const double seconds = timedRun(silent);
  std::printf("the scenario ran for %.2f s with 300 silent apps, %.2f s with missing pictures (bound 2 s)\n", seconds, baseline);
  // One bound for the whole fetch (with room for two runs' pace to differ on a busy machine);
  // one bound per picture would be ten minutes.
  EXPECT_LT(seconds - baseline, 2 + 3.0) << "not one bound per picture";
  EXPECT_EQ(silent.Hits("/CrossPromotion/Icons/com.maker.app1.png"), 0) << "sent past the bound, it never went out";
  silent.Release();
}

}  // namespace
