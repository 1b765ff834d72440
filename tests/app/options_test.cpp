// The command line: accepted forms and the errors that stop the program before it starts.
#include "app/options.h"
#include "app/run_limits.h"

#include <gtest/gtest.h>

namespace {

using rescue::app::ParseOptions;

// The list holds no program name, and each value is the element after its option. Numbers come
// back as doubles, the rest as typed.
TEST(OptionsTest, ScenarioRunWithEverySetting) {
  std::string error;
  auto o = ParseOptions({"--headless", "--script", "a.scn", "--data-dir", "/tmp/d", "--frame-time", "0.02",
                         "--identifier", "com.x.y", "--platform", "android", "--http-timeout", "1.5"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->script, "a.scn");
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_DOUBLE_EQ(o->frameTime, 0.02);
  EXPECT_EQ(o->identifier, "com.x.y");
  EXPECT_EQ(o->platform, "android");
  EXPECT_DOUBLE_EQ(o->httpTimeout, 1.5);
}

// --ads-report, --offline and --no-cache take no value, so the element after each must be read as
// the next option. If one swallowed its neighbour, --config-host or --config-ca would be lost.
TEST(OptionsTest, ConfigurationServerSwitches) {
  std::string error;
  auto o = ParseOptions({"--headless", "--ads-report", "--config-host", "http://127.0.0.1:8080/", "--offline",
                         "--config-ca", "ca.pem", "--no-cache"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->adsReport);
  EXPECT_EQ(o->configHost, "http://127.0.0.1:8080/");
  EXPECT_TRUE(o->offline);
  EXPECT_EQ(o->configCa, "ca.pem");
  EXPECT_TRUE(o->noCache);
  // The address is judged when the game talks to the server, so that a refusal is logged there.
  EXPECT_TRUE(ParseOptions({"--config-host", "http://config.example.com/"}, error));
}

TEST(OptionsTest, HelpAndTheTextsThatMayBeEmpty) {
  std::string error;
  for (const char* help : {"--help", "-h"}) {
    // Asking for help counts as a successful parse; `help` is what tells it from a normal run.
    auto o = ParseOptions({help}, error);
    ASSERT_TRUE(o) << help << ": " << error;
    EXPECT_TRUE(o->help) << help;
  }
  // An identifier or a scene of no letters is a value of its own, unlike an empty folder or file.
  auto o = ParseOptions({"--identifier", "", "--scene", "", "--driver", "keys", "--mode", "-3", "--level", "7"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->identifier, "");
  EXPECT_EQ(o->scene, "");
  EXPECT_TRUE(o->keysDriver);
  // When a value is due, a leading dash does not turn the element into an option: -3 is the number
  // for --mode.
  EXPECT_EQ(o->mode, -3);
  EXPECT_EQ(o->level, 7);
}

TEST(OptionsTest, Defaults) {
  std::string error;
  auto o = ParseOptions({}, error);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->headless);
  EXPECT_DOUBLE_EQ(o->frameTime, 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(o->httpTimeout, 4.0);
  EXPECT_EQ(o->platform, "linux");
  EXPECT_FALSE(o->offline);
  EXPECT_FALSE(o->noCache) << "the downloads are kept unless told otherwise";
  // Tested for presence, not for text: configHost stays unset until --config-host gives it a
  // value, and an empty value is refused.
  EXPECT_FALSE(o->configHost);
  EXPECT_FALSE(o->adsReport);
}

struct BadCase {
  std::vector<std::string> args;
  const char* error;
};

class OptionsErrorTest : public ::testing::TestWithParam<BadCase> {};

// The message is compared whole, so rewording one in the parser means changing its case too.
// Values are quoted as typed, 0.00009 and not 9e-05. Each case runs as a test of its own, so one
// failure does not hide the others.
TEST_P(OptionsErrorTest, RefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(ParseOptions(GetParam().args, error));
  EXPECT_EQ(error, GetParam().error);
}

// The cases also fix which check speaks first. 0, -1 and nan fail the test for a positive number,
// while 2, 1e7 and inf pass it and are stopped by the range. A missing value and an empty one get
// the same message. A clash names its pair in a fixed order, whatever the order typed: --autoplay
// --ads-report is reported as --ads-report and --autoplay. In the last case both values are in
// range alone, but 86400 / 0.0001 is 864000000 frames, above the 10000000 allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsErrorTest,
    ::testing::Values(BadCase{{"--script"}, "--script needs a value"},
                      BadCase{{"--config-host"}, "--config-host needs a value"},
                      BadCase{{"--config-host", ""}, "--config-host needs a value"},
                      BadCase{{"--config-ca", ""}, "--config-ca needs a value"},
                      // an empty folder or file name would mean the working folder
                      BadCase{{"--data-dir", ""}, "--data-dir needs a value"},
                      BadCase{{"--screenshot", ""}, "--screenshot needs a value"},
                      BadCase{{"--script", ""}, "--script needs a value"},
                      BadCase{{"--ads-report", "--script", "a"}, "--ads-report and --script do not go together"},
                      BadCase{{"--autoplay", "--ads-report"}, "--ads-report and --autoplay do not go together"},
                      // the report run saves no picture, so a screenshot asked for would never come
                      BadCase{{"--ads-report", "--screenshot", "a.png"}, "--ads-report and --screenshot do not go together"},
                      BadCase{{"--frame-time", "0"}, "--frame-time needs a positive number, not 0"},
                      BadCase{{"--frame-time", "abc"}, "--frame-time needs a positive number, not abc"},
                      BadCase{{"--mode", "1.5"}, "--mode needs a whole number, not 1.5"},
                      BadCase{{"--platform", "ios"}, "--platform must be linux, android or web, not ios"},
                      BadCase{{"--driver", "feet"}, "--driver must be axes or keys, not feet"},
                      BadCase{{"--bogus"}, "unknown option --bogus"},
                      BadCase{{"-help"}, "unknown option -help"},
                      BadCase{{"--headless=1"}, "unknown option --headless=1"},
                      BadCase{{"--driver"}, "--driver needs a value"},
                      BadCase{{"--seconds", "-1"}, "--seconds needs a positive number, not -1"},
                      BadCase{{"--script", "a", "--autoplay"}, "--script and --autoplay do not go together"},
                      // Lengths that would hold the program for ever.
                      BadCase{{"--frame-time", "1e-300"}, "--frame-time must lie between 0.0001 and 1 seconds, not 1e-300"},
                      BadCase{{"--frame-time", "0.00009"}, "--frame-time must lie between 0.0001 and 1 seconds, not 0.00009"},
                      BadCase{{"--frame-time", "2"}, "--frame-time must lie between 0.0001 and 1 seconds, not 2"},
                      BadCase{{"--frame-time", "nan"}, "--frame-time needs a positive number, not nan"},
                      BadCase{{"--seconds", "1e7"}, "--seconds must lie between 0 and 86400 seconds, not 1e7"},
                      BadCase{{"--seconds", "inf"}, "--seconds must lie between 0 and 86400 seconds, not inf"},
                      BadCase{{"--http-timeout", "301"}, "--http-timeout must lie between 0 and 300 seconds, not 301"},
                      BadCase{{"--seconds", "86400", "--frame-time", "0.0001"},
                              "--seconds 86400 at --frame-time 0.0001 would take more than 10000000 frames"}));

// A part of a frame counts as a whole one: 0.51 / 0.1 is 5.1, so 6 frames. Steps such as 0.3 and
// 1/60 have no exact binary form, so a quotient can land a hair above the whole number; 86400 /
// 0.3 must still give 288000, not 288001. Zero seconds give zero frames.
TEST(RunLimitsTest, FrameCountsRoundUpButNotOnRoundingNoise) {
  struct Case {
    double seconds, frame, frames;
  } cases[] = {{86400, 1.0 / 60, 5184000}, {1000, 1e-4, 10000000}, {0.5, 1.0 / 60, 30},
               {0.51, 0.1, 6},          {86400, 0.3, 288000},     {0, 1.0 / 60, 0}};
  for (const Case& c : cases) EXPECT_EQ(rescue::app::FramesFor(c.seconds, c.frame), c.frames) << c.seconds << " " << c.frame;
}

// The limits themselves are allowed: 0.0001 and 1 for the frame time, 86400 seconds, 300 for the
// timeout. The first call also meets the frame limit exactly, since 1000 / 0.0001 is 10000000.
TEST(OptionsTest, TheEndsOfEveryRangeAreAccepted) {
  std::string error;
  auto low = ParseOptions({"--frame-time", "0.0001", "--seconds", "1000", "--http-timeout", "0.001"}, error);
  ASSERT_TRUE(low) << error;
  EXPECT_DOUBLE_EQ(low->frameTime, 0.0001);
  auto high = ParseOptions({"--frame-time", "1", "--seconds", "86400", "--http-timeout", "300"}, error);
  ASSERT_TRUE(high) << error;
  EXPECT_DOUBLE_EQ(high->seconds, 86400);
  EXPECT_DOUBLE_EQ(high->httpTimeout, 300);
  // With no --frame-time the default of 1/60 counts towards the frame limit: 86400 * 60 is
  // 5184000, below 10000000.
  EXPECT_TRUE(ParseOptions({"--seconds", "86400"}, error)) << error << ": a day at 60 frames a second";
}

}  // namespace
