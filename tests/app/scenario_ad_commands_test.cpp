// The ad and alert commands of the scenario runner against recording stand-ins: what each line
// asks of them, the windows that `mark` starts, and the failure lines.
#include "app/scenario_ad_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <utility>

#include "app/scenario_runner.h"
#include "tests/support/engine_fixture.h"

namespace {

using rescue::app::AdEnd;
using rescue::app::ScenarioHooks;
using rescue::app::ScenarioRunner;

// Remembers what the runner asked and answers counts the test sets.
struct FakeStage {
  // Keyed by network name. A test reads these maps after the run, so a network the runner never
  // addressed has no entry, and a later setting for the same network replaces the earlier one.
  std::map<std::string, bool> fill;
  std::map<std::string, AdEnd> end;
  bool adOnScreen = false;
  int closes = 0;
  // Keyed by network and kind, for example {"PLINTH", "rewarded"}. Tests fill it by hand before
  // the run, as no ad is really shown here.
  std::map<std::pair<std::string, std::string>, int> shown;
  std::vector<std::string> alerts;
  int marks = 0;

  // The callbacks capture this stage by pointer, so it has to outlive the runner that holds them.
  // Here the stage is a fixture member and the runner is local to Run.
  rescue::app::AdHooks Hooks() {
    rescue::app::AdHooks h;
    h.setFill = [this](const std::string& n, bool yes) { fill[n] = yes; };
    h.setEnd = [this](const std::string& n, AdEnd e) { end[n] = e; };
    // The result tells the runner whether there was an ad to close. Clearing the flag makes a
    // second close return false, which the runner reports as a failure.
    h.closeAd = [this] {
      if (!adOnScreen) return false;
      adOnScreen = false;
      ++closes;
      return true;
    };
    // Uses find rather than operator[], so a question about a pair that was never set answers 0
    // without adding an entry to the map.
    h.shownSinceMark = [this](const std::string& n, const std::string& k) {
      auto it = shown.find({n, k});
      return it == shown.end() ? 0 : it->second;
    };
    h.alertsSinceMark = [this] { return alerts; };
    // Starts a new window by forgetting what was counted so far. Fill and end settings stay, since
    // they are instructions and not counts.
    h.mark = [this] {
      ++marks;
      shown.clear();
      alerts.clear();
    };
    return h;
  }
};

class ScenarioAdCommandsTest : public rescue::testing::EngineTest {
 protected:
  ScenarioAdCommandsTest() { engine.CreateScene("Empty"); }

  std::string Run(const std::string& script, int& rc, bool withStage = true) {
    ScenarioHooks hooks;
    if (withStage) hooks.ads = stage.Hooks();
    ScenarioRunner runner(engine, log, hooks, kFrame);
    std::istringstream in(script);
    std::ostringstream out;
    rc = runner.Run("ads.scn", in, out);
    return out.str();
  }

  FakeStage stage;
};

// The order of lines matters: `ads all` writes an entry for each of three networks, then the named
// lines overwrite single entries. PLINTH goes from no to yes, while ADMOB and IRONSOURCE keep no.
// The exact map comparison also proves that "all" never arrives as a name and that KAVOADS gets no
// setting.
TEST_F(ScenarioAdCommandsTest, SettingsReachTheNamedNetworksAndAllReachesEachStandIn) {
  int rc = -1;
  const std::string out = Run(
      "ads all fill no\n"
      "ads PLINTH fill yes\n"
      "ads all end skip\n"
      "ads IRONSOURCE end fail\n"
      "ads ADMOB end finish\n",
      rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_EQ(stage.fill, (std::map<std::string, bool>{{"ADMOB", false}, {"IRONSOURCE", false}, {"PLINTH", true}}));
  EXPECT_EQ(stage.end, (std::map<std::string, AdEnd>{
                           {"ADMOB", AdEnd::Finish}, {"IRONSOURCE", AdEnd::Fail}, {"PLINTH", AdEnd::Skip}}));
}

// `all` adds up one kind over the networks: 2 from KAVOADS and 1 from PLINTH give 3. IRONSOURCE
// has no entry and counts as 0. The awaited alert is second in the list, so the match is not
// limited to the first one.
TEST_F(ScenarioAdCommandsTest, CountsAndAlertsAreReadSinceTheMark) {
  int rc = -1;
  stage.shown[{"ADMOB", "rewarded"}] = 1;
  stage.shown[{"KAVOADS", "interstitial"}] = 2;
  stage.shown[{"PLINTH", "interstitial"}] = 1;
  stage.alerts = {"first", "Rewarded video not available, Try again later."};
  const std::string out = Run(
      "expect-ad ADMOB rewarded 1\n"
      "expect-ad KAVOADS interstitial 2\n"
      "expect-ad all interstitial 3\n"
      "expect-ad IRONSOURCE banner 0\n"
      "expect-alert Rewarded video not available, Try again later.\n"
      "mark\n"
      "expect-ad ADMOB rewarded 0\n",
      rc);
  EXPECT_EQ(rc, 0) << out;
  // Exactly one, from the script's own line: the runner does not start a window by itself, or the
  // counts set above would have been lost before the first expectation.
  EXPECT_EQ(stage.marks, 1);
}

TEST_F(ScenarioAdCommandsTest, CloseNeedsAnAdOnScreen) {
  int rc = -1;
  stage.adOnScreen = true;
  // A passing run still prints a verdict that speaks of "every expectation", which does not
  // contain "expected". The search therefore finds failure lines only.
  EXPECT_EQ(Run("ads close\n", rc).find("expected"), std::string::npos);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(stage.closes, 1);
  // The first run cleared adOnScreen on the shared stage, so the same script now has nothing to
  // close.
  EXPECT_EQ(Run("ads close\n", rc), "ads.scn:1: expected an ad on screen to close, got none\n");
  EXPECT_EQ(rc, 1);
}

// One script and the single output line it must give, without the final newline, which the test
// appends.
struct AdFailCase {
  const char* script;
  const char* line;
};

class ScenarioAdFailureTest : public ScenarioAdCommandsTest, public ::testing::WithParamInterface<AdFailCase> {};

// These values serve the mismatch cases: two PLINTH ads against an expected 1, and an alert with
// other text. A case that runs `mark` first empties them and so gets "none". Comparing the whole
// output also proves that nothing follows the first failure.
TEST_P(ScenarioAdFailureTest, FailsWithFileLineExpectedAndGot) {
  stage.shown[{"PLINTH", "rewarded"}] = 2;
  stage.alerts = {"Something else"};
  int rc = -1;
  EXPECT_EQ(Run(GetParam().script, rc), std::string(GetParam().line) + "\n");
  EXPECT_EQ(rc, 1);
}

// Besides mismatches, the cases fix the grammar: network names are case-sensitive, extra words are
// refused, and counts cannot be negative. KAVOADS is refused by `ads`, although `expect-ad`
// accepts it. An unknown network fails even with a count of 0, so a misspelt name cannot pass as
// "nothing shown".
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioAdFailureTest,
    ::testing::Values(
        AdFailCase{"frames 1\nexpect-ad PLINTH rewarded 1\n", "ads.scn:2: expected 1 rewarded ads of PLINTH since the mark, got 2"},
        AdFailCase{"expect-alert Rewarded video not available, Try again later.\n",
                   "ads.scn:1: expected a native alert 'Rewarded video not available, Try again later.' since the mark, "
                   "got 'Something else'"},
        AdFailCase{"mark\nexpect-alert Something else\n", "ads.scn:2: expected a native alert 'Something else' since the mark, got none"},
        AdFailCase{"ads FACEBOOK fill no\n",
                   "ads.scn:1: expected ads NETWORK fill yes|no, ads NETWORK end finish|skip|fail or ads close, got 'ads FACEBOOK fill no'"},
        AdFailCase{"ads KAVOADS fill no\n",
                   "ads.scn:1: expected ads NETWORK fill yes|no, ads NETWORK end finish|skip|fail or ads close, got 'ads KAVOADS fill no'"},
        AdFailCase{"ads admob fill no\n",
                   "ads.scn:1: expected ads NETWORK fill yes|no, ads NETWORK end finish|skip|fail or ads close, got 'ads admob fill no'"},
        AdFailCase{"ads ADMOB fill maybe\n",
                   "ads.scn:1: expected ads NETWORK fill yes|no, ads NETWORK end finish|skip|fail or ads close, got 'ads ADMOB fill maybe'"},
        AdFailCase{"ads ADMOB end early\n",
                   "ads.scn:1: expected ads NETWORK fill yes|no, ads NETWORK end finish|skip|fail or ads close, got 'ads ADMOB end early'"},
        AdFailCase{"ads ADMOB fill no now\n",
                   "ads.scn:1: expected ads NETWORK fill yes|no, ads NETWORK end finish|skip|fail or ads close, got 'ads ADMOB fill no now'"},
        AdFailCase{"ads close now\n",
                   "ads.scn:1: expected ads NETWORK fill yes|no, ads NETWORK end finish|skip|fail or ads close, got 'ads close now'"},
        AdFailCase{"ads\n", "ads.scn:1: expected ads NETWORK fill yes|no, ads NETWORK end finish|skip|fail or ads close, got 'ads'"},
        AdFailCase{"expect-ad ADMOB video 1\n", "ads.scn:1: expected expect-ad NETWORK KIND N, got 'expect-ad ADMOB video 1'"},
        AdFailCase{"expect-ad ADMOB rewarded -1\n", "ads.scn:1: expected expect-ad NETWORK KIND N, got 'expect-ad ADMOB rewarded -1'"},
        AdFailCase{"expect-ad ADMOB rewarded\n", "ads.scn:1: expected expect-ad NETWORK KIND N, got 'expect-ad ADMOB rewarded'"},
        AdFailCase{"expect-ad APPLOVIN banner 0\n", "ads.scn:1: expected expect-ad NETWORK KIND N, got 'expect-ad APPLOVIN banner 0'"},
        AdFailCase{"expect-alert\n", "ads.scn:1: expected expect-alert TEXT, got 'expect-alert'"}));

TEST_F(ScenarioAdCommandsTest, WithoutStandInsTheCommandsFailRatherThanPass) {
  int rc = -1;
  EXPECT_EQ(Run("ads all fill no\n", rc, false), "ads.scn:1: expected ad network stand-ins to drive, got none\n");
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(Run("expect-ad ADMOB banner 0\n", rc, false), "ads.scn:1: expected ad network stand-ins to drive, got none\n");
  EXPECT_EQ(Run("expect-alert Hi\n", rc, false), "ads.scn:1: expected a native alert to read from, got none\n");
}

}  // namespace
