// The safe calls game code uses for analytics: they reach the manager when there is one, and
// skip with one warning when there is none.
#include <gtest/gtest.h>

#include "analytics/kavo_analytics.h"
#include "analytics/kavo_analytics_manager.h"
#include "sdks/analytics_journal.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace kavo;
using sdks::AnalyticsJournal;

class AnalyticsFacadeTest : public rescue::testing::EngineTest {
 protected:
  // The journal is shared by the whole process. It is emptied before and after each test, so
  // events of one test can't be counted in another.
  AnalyticsFacadeTest() { AnalyticsJournal::Reset(); }
  ~AnalyticsFacadeTest() override { AnalyticsJournal::Reset(); }
};

TEST_F(AnalyticsFacadeTest, WithoutAManagerEachCallWarnsOnceAndSendsNothing) {
  engine.CreateScene("MainMenu", [](engine::Scene& s) { s.CreateObject("menu"); });
  Analytics::LogEvent("watch_video_for_cash_bundle");
  Analytics::LogEvent(KavoAnalyticsEvent::PlayBtn);
  // Level -5 is expected as "level-5-play", with one dash before the number and not two.
  Analytics::LogEvent(KavoAnalyticsEvent::LevelPlay, -5);
  EXPECT_EQ(LogCount("KavoAnalyticsManager missing: LogEvent(watch_video_for_cash_bundle) skipped"), 1);
  EXPECT_EQ(LogCount("KavoAnalyticsManager missing: LogEvent(play-btn-click) skipped"), 1);
  EXPECT_EQ(LogCount("KavoAnalyticsManager missing: LogEvent(level-5-play) skipped"), 1);
  // Three calls and three lines in all: each call wrote its one warning, and nothing else was
  // logged.
  EXPECT_EQ(log->Lines().size(), 3u);
  EXPECT_TRUE(AnalyticsJournal::Forwarded().empty());
}

TEST_F(AnalyticsFacadeTest, WithAManagerTheEventsAreSent) {
  engine.CreateScene("Splash", [](engine::Scene& s) {
    s.CreateObject("KavoAnalyticsManager").AddComponent<KavoAnalyticsManager>();
  });
  // Marked after the scene is made, so the counts below cover only the three calls. A plain text
  // is sent unchanged, while an event with a number carries it inside its name: mode 1 becomes
  // "gamemode-1-selected".
  AnalyticsJournal::Mark();
  Analytics::LogEvent("mode_0_level_2_complete");
  Analytics::LogEvent(KavoAnalyticsEvent::GameModeSelected, 1);
  Analytics::LogEvent(KavoAnalyticsEvent::RateUsYes);
  EXPECT_EQ(AnalyticsJournal::CountSinceMark("mode_0_level_2_complete"), 1);
  EXPECT_EQ(AnalyticsJournal::CountSinceMark("gamemode-1-selected"), 1);
  EXPECT_EQ(AnalyticsJournal::CountSinceMark("rateus-yes"), 1);
  EXPECT_FALSE(LogHas("KavoAnalyticsManager missing"));
}

}  // namespace
