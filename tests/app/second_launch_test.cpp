// The program launched twice on one data folder against a loopback server holding the demo
// content (content/), with the validators a real server sends: the second launch revalidates
// the cross promotion's list and pictures instead of downloading them, and its log reads the
// same as the first one's. The bytes and requests of both launches are printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/data_folder.h"
#include "tests/support/demo_content.h"
#include "tests/support/loopback_server.h"
#include "tests/support/shell_command.h"

namespace {

using rescue::testing::FileText;
using rescue::testing::LoopbackServer;
using rescue::testing::RunCommand;
using rescue::testing::ServeDemoContent;

class SecondLaunch : public ::testing::Test {
 protected:
  ~SecondLaunch() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // One headless launch past the splash, to the main menu with the promotion loaded; its log.
  std::string Launch(const std::string& host, const std::string& more = "") {
    const auto logFile = folder / "launch.log";
    const auto run = RunCommand(std::string(RESCUE_BINARY) + " --headless --seconds 6 --data-dir " + folder.string() +
                                " --config-host " + host + " " + more + " >" + logFile.string() + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << FileText(logFile);
    return FileText(logFile);
  }
  struct Traffic {
    std::size_t bytes;
    int requests;
  };
  Traffic Now() const { return {server.BytesSent(), server.TotalHits()}; }

  std::filesystem::path folder = engine::MakeTemporaryDataFolder();
  LoopbackServer server;
};

TEST_F(SecondLaunch, RevalidatesWhatItKeptAndLogsTheSameAsTheFirst) {
  ASSERT_TRUE(server.ok());
  ServeDemoContent(server);
  const std::string first = Launch(server.Url("/"));
  const Traffic afterFirst = Now();
  ASSERT_NE(first.find("onCrossPromoIconLoaded"), std::string::npos) << first;
  ASSERT_NE(first.find("CrossPromotionServerController__onInterstitialLoaded()"), std::string::npos) << first;
  EXPECT_EQ(server.NotModifiedCount(), 0);

  const std::string second = Launch(server.Url("/"));
  const Traffic afterSecond = Now();
  EXPECT_EQ(second, first) << "the kept answers go through the same steps as fresh ones";
  // The list, three icons and three interstitials (the game's own are never fetched).
  EXPECT_EQ(server.NotModifiedCount(), 7);
  EXPECT_EQ(server.LastHeader("/CrossPromotion/Interstitials/com.example.harbour.jpg", "If-None-Match").empty(), false);
  EXPECT_EQ(server.LastHeader("/AdsMediation/com.example.rescue.json", "If-None-Match"), "")
      << "the start-up documents are read fresh on every launch";

  const std::size_t firstBytes = afterFirst.bytes, secondBytes = afterSecond.bytes - afterFirst.bytes;
  const int firstRequests = afterFirst.requests, secondRequests = afterSecond.requests - afterFirst.requests;
  std::printf("first launch: %zu bytes in %d requests; second launch: %zu bytes in %d requests (%.1f %%)\n", firstBytes,
              firstRequests, secondBytes, secondRequests, 100.0 * static_cast<double>(secondBytes) / static_cast<double>(firstBytes));
  EXPECT_EQ(secondRequests, firstRequests);
  EXPECT_LT(secondBytes * 20, firstBytes) << "the second launch costs under 5 % of the first";

  // --no-cache: everything whole again, and still the same log.
  const std::string uncached = Launch(server.Url("/"), "--no-cache");
  EXPECT_EQ(uncached, first);
  EXPECT_EQ(server.NotModifiedCount(), 7);
  EXPECT_EQ(server.LastHeader("/CrossPromotion/MoreApps.json", "If-None-Match"), "");
  EXPECT_GT(Now().bytes - afterSecond.bytes, firstBytes * 9 / 10);
}

TEST_F(SecondLaunch, WithTheServerGoneNothingKeptIsShown) {
  ASSERT_TRUE(server.ok());
  ServeDemoContent(server);
  ASSERT_NE(Launch(server.Url("/")).find("onCrossPromoIconLoaded"), std::string::npos);
  const std::string gone = Launch("http://127.0.0.1:" + std::to_string(rescue::testing::ClosedLoopbackPort()) + "/");
  EXPECT_EQ(gone.find("onCrossPromoIconLoaded"), std::string::npos) << gone;
  EXPECT_EQ(gone.find("onInterstitialLoaded"), std::string::npos) << gone;
  EXPECT_NE(gone.find("GroupsController.php?unique_identifier=com.example.rescue failed"), std::string::npos) << gone;
}

}  // namespace
