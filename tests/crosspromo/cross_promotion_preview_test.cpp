// The cross promotion preview: the game's fetch runs against answers the caller gives, with the
// fetch's own lines and notifications, sends nothing and puts the identifier back.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "crosspromo/cross_promotion_preview.h"
#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/web/config_server.h"
#include "tests/support/test_pictures.h"

namespace {

using kavo::CrossPromotionAnswer;
using kavo::CrossPromotionPreview;
using kavo::PreviewCrossPromotion;

// Each test fills an in-memory map of files, hands it to the preview as a callback from path to
// answer, and reads the returned record: the paths asked for, the group, the pictures and the log
// lines. A test changes the map before the call, because the fetch has ended when the call
// returns. No server or running engine takes part, and an engine that is already running makes the
// preview refuse.
constexpr const char* kId = "com.example.rescue";

// A server of files by path; anything else answers 404.
struct Content {
  // Keys carry no leading slash and include the query, so a request for another identifier misses
  // and gets the 404 answer.
  std::map<std::string, std::string> files;

  // The app itself stands in the middle of the list but has no pictures here, so skipping it must
  // leave a and b in their listed order.
  Content() {
    files["CrossPromotion/GroupsController.php?unique_identifier=com.example.rescue"] = "Group2";
    files["CrossPromotion/EnableController.php?unique_identifier=com.example.rescue"] = "1";
    files["CrossPromotion/MoreApps.json"] = R"({"Group2": ["com.example.a", "com.example.rescue", "com.example.b"]})";
    for (const char* app : {"com.example.a", "com.example.b"}) {
      files[std::string("CrossPromotion/Icons/") + app + ".png"] = rescue::testing::PngOf(64, 48, 0xff0000ff);
      files[std::string("CrossPromotion/Interstitials/") + app + ".jpg"] = rescue::testing::JpegOf(320, 180, 0x00ff00ff);
    }
  }
  // The returned function holds a pointer to this object and looks the path up on each call. The
  // object must outlive it, and later edits to the map are seen.
  kavo::CrossPromotionContent Answerer() const {
    return [this](const std::string& path) {
      CrossPromotionAnswer a;
      auto it = files.find(path);
      if (it == files.end()) {
        a.failed = true;
        // The cases that remove a file look for this text among the preview's lines, so the two
        // must stay the same.
        a.error = "HTTP/1.1 404 Not Found";
      } else {
        a.data.assign(it->second.begin(), it->second.end());
      }
      return a;
    };
  }
};

TEST(CrossPromotionPreviewTest, FetchesLikeTheGameWithoutSendingAndPutsTheIdentifierBack) {
  const std::string before = engine::Application::identifier();
  // Set to false first so the check after the call can tell that the preview left the flag as it
  // found it. The flag is static and outlives the test, hence the explicit true afterwards.
  engine::ConfigServer::offline = false;
  Content content;
  const CrossPromotionPreview p = PreviewCrossPromotion(kId, content.Answerer());
  EXPECT_FALSE(engine::ConfigServer::offline);
  engine::ConfigServer::offline = true;
  EXPECT_EQ(engine::Application::identifier(), before);
  EXPECT_EQ(engine::Engine::TryCurrent(), nullptr);

  // Comparing whole vectors fixes the order as well as the set: group, enable, list, then the
  // icons, then the interstitials, with no path for the app itself.
  EXPECT_EQ(p.requested, (std::vector<std::string>{
                             "CrossPromotion/GroupsController.php?unique_identifier=com.example.rescue",
                             "CrossPromotion/EnableController.php?unique_identifier=com.example.rescue",
                             "CrossPromotion/MoreApps.json",
                             "CrossPromotion/Icons/com.example.a.png",
                             "CrossPromotion/Icons/com.example.b.png",
                             "CrossPromotion/Interstitials/com.example.a.jpg",
                             "CrossPromotion/Interstitials/com.example.b.jpg",
                         }));
  EXPECT_EQ(p.group, "Group2");
  // Asserted rather than expected, because the lines below index into both lists.
  ASSERT_TRUE(p.iconsLoaded && p.interstitialsLoaded);
  ASSERT_EQ(p.icons.size(), 2u);
  EXPECT_EQ(p.icons[1].package, "com.example.b");
  EXPECT_EQ(p.icons[1].url, "https://play.google.com/store/apps/details?id=com.example.b");
  // Width and height differ in the served icon, so a swap of the two would show.
  EXPECT_EQ(p.icons[0].width, 64);
  EXPECT_EQ(p.icons[0].height, 48);
  ASSERT_EQ(p.interstitials.size(), 2u);
  EXPECT_EQ(p.interstitials[0].width, 320);
  EXPECT_TRUE(p.Logged("CrossPromotionServerController: icon Loading start For Package .... com.example.a"));
}

struct Case {
  const char* name;
  const char* path;     // changed file
  // Because empty means removed, a case can't describe a file that exists with no content.
  std::string bytes;    // its new content; empty: removed
  // Whether each load is expected to announce pictures. One bad picture still leaves true, since
  // the other app's arrived; a list with only refused packages gives false for both.
  bool icons, interstitials;
  const char* line;     // a line of the game's that says why
};

TEST(CrossPromotionPreviewTest, EachWayTheContentFailsEndsAsTheGameEndsIt) {
  const std::string group = "CrossPromotion/GroupsController.php?unique_identifier=com.example.rescue";
  const std::string enable = "CrossPromotion/EnableController.php?unique_identifier=com.example.rescue";
  // The path pointers of the first rows point into the two strings above, which therefore have to
  // live as long as this vector.
  const std::vector<Case> cases = {
      {"no group", group.c_str(), "", false, false, "HTTP/1.1 404 Not Found"},
      {"a group outside the five", group.c_str(), "Group7", false, false, "PackageName Missmatch"},
      {"disabled", enable.c_str(), "0", false, false, "Cross Promotion Is Disabled From Server Side"},
      {"no list", "CrossPromotion/MoreApps.json", "", false, false, "HTTP/1.1 404 Not Found"},
      {"a list without the group", "CrossPromotion/MoreApps.json", R"({"Group1": ["com.example.a"]})", false, false,
       "MoreApps.json holds no list of apps for Group2"},
      {"a climbing package", "CrossPromotion/MoreApps.json", R"({"Group2": ["../a", "com.example.a\""]})", false, false,
       "Skipped a listed package that is not a plain identifier: ../a"},
      {"an icon that is no picture", "CrossPromotion/Icons/com.example.a.png", "<html>", true, true,
       "Load Cross Promo Icon Error: com.example.a: not a PNG or JPEG picture"},
      {"a huge interstitial", "CrossPromotion/Interstitials/com.example.b.jpg", rescue::testing::PngOf(2049, 8, 0xffffffff), true, true,
       "LoadInterstitials: com.example.b: the picture is more than 2048x2048"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so a file removed or replaced in one row can't affect the next.
    Content content;
    if (c.bytes.empty())
      content.files.erase(c.path);
    else
      content.files[c.path] = c.bytes;
    const CrossPromotionPreview p = PreviewCrossPromotion(kId, content.Answerer());
    EXPECT_EQ(p.iconsLoaded, c.icons) << c.name;
    EXPECT_EQ(p.interstitialsLoaded, c.interstitials) << c.name;
    EXPECT_TRUE(p.Logged(c.line)) << c.name << ": no line with \"" << c.line << "\"";
  }
}

// Icons and interstitials skip apps independently: without its icon, a drops out of the icon list
// (2 becomes 1) but stays in the interstitial list.
TEST(CrossPromotionPreviewTest, ABrokenPictureSkipsOnlyItsApp) {
  Content content;
  content.files.erase("CrossPromotion/Icons/com.example.a.png");
  const CrossPromotionPreview p = PreviewCrossPromotion(kId, content.Answerer());
  ASSERT_EQ(p.icons.size(), 1u);
  EXPECT_EQ(p.icons[0].package, "com.example.b");
  EXPECT_EQ(p.interstitials.size(), 2u);
}

TEST(CrossPromotionPreviewTest, TheAppItselfIsNeverPromoted) {
  Content content;
  content.files["CrossPromotion/Icons/com.example.rescue.png"] = rescue::testing::PngOf(8, 8, 0xffffffff);
  const CrossPromotionPreview p = PreviewCrossPromotion("com.example.a", [&](const std::string& path) {
    // The same answers, asked for by another app of the group.
    std::string asked = path;
    const std::string suffix = "unique_identifier=com.example.a";
    // Turns a query ending in com.example.a into the key stored for com.example.rescue; other
    // paths pass unchanged. The size test comes first because the unsigned subtraction would wrap
    // on a shorter path such as CrossPromotion/MoreApps.json.
    if (asked.size() > suffix.size() && asked.compare(asked.size() - suffix.size(), suffix.size(), suffix) == 0)
      asked = asked.substr(0, asked.size() - suffix.size()) + "unique_identifier=com.example.rescue";
    return content.Answerer()(asked);
  });
  for (const std::string& path : p.requested) EXPECT_EQ(path.find("Icons/com.example.a"), std::string::npos) << path;
  ASSERT_EQ(p.icons.size(), 2u);
  EXPECT_EQ(p.icons[0].package, "com.example.rescue");
  EXPECT_EQ(p.icons[1].package, "com.example.b");
}

TEST(CrossPromotionPreviewTest, TakesTheFirstAppsOfTheGroupAndTellsEachPicturesOwnSize) {
  Content content;
  std::string list = R"({"Group2": [)";
  // With 25 apps, p0 to p19 are taken and p20 to p24 are left out, which gives the 5 in the
  // expected line.
  for (int i = 0; i < 25; ++i) {
    const std::string app = "com.example.p" + std::to_string(i);
    list += (i ? ",\"" : "\"") + app + "\"";
    // Only p0 gets a wide icon. 2048 is the largest side accepted, as a width of 2049 is refused
    // in the cases above.
    content.files["CrossPromotion/Icons/" + app + ".png"] = rescue::testing::PngOf(i == 0 ? 2048 : 8, 8, 0xff0000ff);
    content.files["CrossPromotion/Interstitials/" + app + ".jpg"] = rescue::testing::JpegOf(16, 16, 0x00ff00ff);
  }
  content.files["CrossPromotion/MoreApps.json"] = list + "]}";
  const CrossPromotionPreview p = PreviewCrossPromotion(kId, content.Answerer());
  ASSERT_EQ(p.icons.size(), 20u);
  EXPECT_EQ(p.icons.back().package, "com.example.p19");
  EXPECT_EQ(p.interstitials.size(), 20u);
  EXPECT_EQ(p.icons[0].width, 2048) << "the file's size, though the game keeps it at its drawn size";
  EXPECT_TRUE(p.Logged("Group2 lists more than 20 apps; the first 20 are promoted, 5 left out: com.example.p20, "
                       "com.example.p21, com.example.p22, com.example.p23, com.example.p24"));
  // p20 is the first app past the limit, so a limit that is off by one would show up here as a
  // request.
  for (const std::string& path : p.requested) EXPECT_EQ(path.find("com.example.p20"), std::string::npos) << path;
}

TEST(CrossPromotionPreviewTest, RefusesWhileAnEngineRuns) {
  // Lives until the end of the test, so it is the current engine during the call. The refusal
  // comes before the first request and is reported as an error line.
  engine::Engine running;
  Content content;
  const CrossPromotionPreview p = PreviewCrossPromotion(kId, content.Answerer());
  EXPECT_TRUE(p.requested.empty());
  ASSERT_FALSE(p.lines.empty());
  EXPECT_TRUE(p.lines[0].error);
}

}  // namespace
