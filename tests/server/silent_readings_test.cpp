// What a mediation document says that the game reads another way, each case a small folder with
// one document: the finding names the fallback and the nearest known name; a clean document and
// the demo content give none.
#include "server/check/silent_readings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "server/content_folder.h"
#include "tests/server/server_fixture.h"

namespace {

// Checks one mediation document at a time for values the game would read as something else.
// Document puts the JSON together from four pieces, so that a case changes just the part it is
// about, and CheckDocument writes it to a scratch folder, runs CheckSilentReadings and hands back
// the report's text and count. NearestName, which proposes a known name, is also tested alone, and
// the demo content goes through the same check last.
constexpr const char* kFile = "AdsMediation/com.example.rescue.json";

// A document whose banner and waterfalls are as given.
std::string Document(const std::string& enabled, const std::string& testMode, const std::string& banner,
                     const std::string& placeholders) {
  // The pieces go in as raw JSON, so the caller decides the type: true is a boolean, while "true"
  // with its own quotes is a text.
  return R"({"AllEnabled": )" + enabled + R"(, "TestMode": )" + testMode + R"(, "AdIDs": {}, "AdType": {"BanerAd": )" +
         banner + R"(, "Interstitial": {"placeholder": )" + placeholders + R"(}, "Rewarded": {"placeholder": {}}}})";
}

// A banner and a waterfall that give no finding, for the cases that are about something else.
const std::string kBanner = R"({"Enabled": true, "Position": "BottomCentre", "Size": "Banner", "Network": ["Admob"]})";
const std::string kWaterfalls = R"({"GamePlayComplete": {"Network": ["Admob"]}})";

struct Finding {
  const char* name;
  std::string document;
  std::vector<std::string> said;  // every one of these, in the report
  // Compared apart from `said`, because the report can say a line without counting it as a
  // finding.
  int findings;
};

// The file is named after the identifier handed to the check. The folder is gone on return, so the
// text and the count are all that is left of a run.
std::string CheckDocument(const std::string& document, int& findings) {
  rescue::testing::ScratchFolder folder;
  folder.Write(kFile, document);
  const rescue::server::ContentFolder content(folder.path());
  std::ostringstream out;
  rescue::server::CheckReport report(out);
  rescue::server::CheckSilentReadings({content, "com.example.rescue"}, report);
  findings = report.findings();
  return out.str();
}

TEST(SilentReadingsTest, EachValueTheGameReadsAnotherWayIsNamedWithItsFallbackAndTheNearestName) {
  // The last two rows mark the border for switches: " TRUE " and "false" pass, so case and outer
  // spaces do not matter, while "no" and " off " are reported although they look like a false.
  const std::vector<Finding> cases = {
      {"clean", Document("true", "false", kBanner, kWaterfalls), {}, 0},
      {"a position of half a name",
       Document("true", "false", R"({"Position": "Bottom", "Size": "Banner", "Network": ["Admob"]})", kWaterfalls),
       {"FAIL AdsMediation/com.example.rescue.json: banner \"Position\" \"Bottom\" is no name the game knows: it reads as "
        "Top (the top centre); did you mean BottomCentre?"},
       1},
      {"a misspelt position",
       Document("true", "false", R"({"Position": "BottomCenter", "Size": "Banner", "Network": ["Admob"]})", kWaterfalls),
       {"\"BottomCenter\" is no name the game knows: it reads as Top (the top centre); did you mean BottomCentre?"},
       1},
      {"a size of no class",
       Document("true", "false", R"({"Position": "TopLeft", "Size": "Leaderbord", "Network": ["Admob"]})", kWaterfalls),
       {"banner \"Size\" \"Leaderbord\" is no name the game knows: it reads as Banner; did you mean Leaderboard?"},
       1},
      {"a banner network in lower case",
       Document("true", "false", R"({"Position": "TopLeft", "Size": "Banner", "Network": ["admob"]})", kWaterfalls),
       {"banner network \"admob\" is no name the game knows: it reads as NONE; did you mean Admob?"},
       1},
      {"a waterfall's names",
       Document("true", "false", kBanner, R"({"GamePlayComplet": {"Network": ["IronSorce"]}})"),
       {"interstitial GamePlayComplet reads as NONE; did you mean GamePlayComplete?",
        "interstitial GamePlayComplet: \"IronSorce\" reads as NONE; did you mean IronSource?"},
       0},  // the waterfall check fails these already; here they only get their nearest names
      {"switches as texts", Document(R"("no")", R"(" off ")", kBanner, kWaterfalls),
       {"\"AllEnabled\" is the text \"no\", which the game reads as true only because it is not empty",
        "\"TestMode\" is the text \" off \", which the game reads as true only because it is not empty"},
       2},
      {"switches as the texts that mean them", Document(R"(" TRUE ")", R"("false")", kBanner, kWaterfalls), {}, 0},
  };
  for (const Finding& c : cases) {
    int findings = 0;
    const std::string out = CheckDocument(c.document, findings);
    EXPECT_EQ(findings, c.findings) << c.name << "\n" << out;
    // Finds the expected pieces anywhere in the output; the count above is what catches an extra
    // finding.
    for (const std::string& line : c.said) EXPECT_NE(out.find(line), std::string::npos) << c.name << ": no \"" << line << "\" in\n" << out;
  }
}

TEST(SilentReadingsTest, TheNearestNameIsWithinReachOrNone) {
  const std::vector<std::string_view> known = {"TopCentre", "BottomCentre", "BottomLeft"};
  // Differs in case alone, the next one lacks a letter, and the last is too far from each known
  // name, which gives an empty answer.
  EXPECT_EQ(rescue::server::NearestName("bottomcentre", known), "BottomCentre");
  EXPECT_EQ(rescue::server::NearestName("BottomLef", known), "BottomLeft");
  EXPECT_EQ(rescue::server::NearestName("Sideways", known), "");
}

TEST(SilentReadingsTest, TheDemoContentReadsAsItSays) {
  const rescue::server::ContentFolder content(std::string(RESCUE_SOURCE_DIR) + "/content");
  std::ostringstream out;
  rescue::server::CheckReport report(out);
  rescue::server::CheckSilentReadings({content, "com.example.rescue"}, report);
  // Only counted findings fail this; the report's text is printed to show which value is at fault.
  EXPECT_EQ(report.findings(), 0) << out.str();
}

}  // namespace
