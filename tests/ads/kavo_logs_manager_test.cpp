// The package's debug log gate: line format, the switch, a missing gate, and how the gate is
// found and kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/kavo_ads_manager.h"
#include "engine/core/engine.h"
#include "package/kavo_logs_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using kavo::KavoAdsManager;
using kavo::KavoLogsManager;

// The gate is a component that static log calls find through instance(), so callers need no
// reference to it. With the gate on, a call writes the gate's name, the type name of the object
// passed in and the message; with it off or absent, the call does nothing and the caller carries
// on. Tests send lines directly and through an ads manager, then read back what was written.
class LogGateTest : public rescue::testing::EngineTest {
 protected:
  // A scene with a gate (unless `withGate` is false) and an ads manager with ads off.
  void Build(bool withGate, bool debugLog) {
    engine.CreateScene("Splash", [&](engine::Scene& s) {
      if (withGate) s.CreateObject("KavoLogsManager").AddComponent<KavoLogsManager>()._DebugLog = debugLog;
      ads = &s.CreateObject("KavoAdsManager").AddComponent<KavoAdsManager>();
    });
  }
  // Whole log lines are returned, not just texts, so that tests can check the level too.
  std::vector<engine::LogLine> GateLines() const {
    std::vector<engine::LogLine> out;
    for (auto& line : log->Lines())
      if (line.text.rfind("KavoLogsManager: ", 0) == 0) out.push_back(line);
    return out;
  }
  KavoAdsManager* ads = nullptr;
};

TEST_F(LogGateTest, WritesTypeNameAndMessageAtTheRightLevelWhileOn) {
  Build(true, true);
  KavoLogsManager::DebugLog(*ads, "hello");
  KavoLogsManager::DebugLogError(*ads, "broken");
  // The name in the line follows the argument's type: the manager gives "KavoAdsManager", its
  // object gives "GameObject".
  KavoLogsManager::DebugLog(ads->gameObject(), "from the object");
  const auto lines = GateLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "KavoLogsManager: KavoAdsManager: hello");
  EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
  EXPECT_EQ(lines[1].text, "KavoLogsManager: KavoAdsManager: broken");
  EXPECT_EQ(lines[1].level, engine::LogLevel::Error);
  EXPECT_EQ(lines[2].text, "KavoLogsManager: GameObject: from the object");
}

TEST_F(LogGateTest, WritesNothingWhileOffErrorsIncluded) {
  Build(true, false);
  KavoLogsManager::DebugLog(*ads, "hello");
  KavoLogsManager::DebugLogError(*ads, "broken");
  ads->ShowInterstitial(kavo::PlaceholderName::GamePlayFail);  // ads are off: would log
  ads->ShowRewardedVideo(kavo::PlaceholderName::MainMenuRewarded, [](std::string, std::string) {});
  EXPECT_TRUE(GateLines().empty());
  // This searches beyond the gate's own lines, so a message written around the gate would be
  // caught as well.
  EXPECT_FALSE(LogHas("Ads are disabled From Server"));
}

TEST_F(LogGateTest, WithoutAGateTheCallerGoesOnAndNothingIsWritten) {
  Build(false, false);
  EXPECT_EQ(KavoLogsManager::instance(), nullptr);
  KavoLogsManager::DebugLogError(*ads, "broken");
  bool paid = false;
  ads->_AllEnabled = true;
  ads->ShowRewardedVideo(kavo::PlaceholderName::MainMenuRewarded, [&](std::string, std::string) { paid = true; });
  ads->ReportReward();
  EXPECT_TRUE(paid) << "the request went on past its log lines";
  EXPECT_TRUE(GateLines().empty());
}

TEST_F(LogGateTest, FoundGateIsKeptAcrossSceneLoadsUntilDestroyed) {
  engine.RegisterScene("MainMenu", [](engine::Scene& s) { s.CreateObject("menu"); });
  Build(true, true);
  // This first lookup finds the gate while its scene is still loaded; the pointer is compared
  // again after the load.
  KavoLogsManager* gate = KavoLogsManager::instance();
  ASSERT_NE(gate, nullptr);
  engine.LoadScene("MainMenu");
  Frames(1);
  // Without this check the test could pass merely because the splash scene had not been replaced
  // yet.
  ASSERT_EQ(engine.activeSceneName(), "MainMenu");
  EXPECT_EQ(KavoLogsManager::instance(), gate);
  KavoLogsManager::DebugLog(*gate, "still here");
  EXPECT_TRUE(LogHas("KavoLogsManager: KavoLogsManager: still here"));

  // The gate is marked here but removed in the next frame, so both states are checked in turn.
  engine.Destroy(&gate->gameObject());
  EXPECT_EQ(KavoLogsManager::instance(), nullptr) << "a gate marked for destruction is not used";
  Frames(1);
  EXPECT_EQ(KavoLogsManager::instance(), nullptr);
}

TEST_F(LogGateTest, AGateOnAnInactiveObjectIsNotFound) {
  engine.CreateScene("Splash", [&](engine::Scene& s) {
    auto& o = s.CreateObject("KavoLogsManager");
    o.AddComponent<KavoLogsManager>()._DebugLog = true;
    o.SetActive(false);
  });
  EXPECT_EQ(KavoLogsManager::instance(), nullptr);
}

}  // namespace
