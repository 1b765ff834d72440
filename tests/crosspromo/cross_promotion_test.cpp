// The cross promotion end to end against a real promotion server on 127.0.0.1 with real PNG and
// JPEG pictures: the fetch's steps and endings, the rotating icon button, the house
// interstitial's impressions and clicks, and the pictures and package names it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/time/time.h"
#include "engine/web/config_server.h"
#include "engine/web/web_settings.h"
#include "package/package_identifier.h"
#include "sdks/ad_stage.h"
#include "tests/crosspromo/cross_promo_fixture.h"
#include "tests/support/test_pictures.h"
#include <cctype>
#include <functional>

namespace {

using kavo::CrossPromoInterstitial;
using kavo::ScreeName;
using rescue::testing::CrossPromoTest;
using rescue::testing::LoopbackServer;

// Runs the fetch, the icon button and the house interstitial together through the fixture. A test
// sets the server's answers and any static settings or subscriptions first, because Start builds
// the objects and runs the frames in which the fetch happens. It then presses buttons or lets time
// pass, and judges by request counts, log lines, analytics events, the objects' public state and
// the links opened. Two parameterised suites vary this: one breaks the fetch at a chosen step, the
// other breaks one app's pictures.
const std::vector<std::string>& Links() { return engine::Application::openedLinks(); }

// ---------------------------------------------------------------- the usual content

TEST_F(CrossPromoTest, TheGroupAndEnableRequestsNameThisAppAndItsOwnPicturesAreNeverFetched) {
  ServeUsualContent();
  Start();
  EXPECT_EQ(server.LastQueryValue(kGroupPath, "unique_identifier"), kOwn);
  EXPECT_EQ(server.LastQueryValue(kEnablePath, "unique_identifier"), kOwn);
  EXPECT_EQ(server.Hits(kListPath), 1);
  for (const char* package : {kAlpha, kBeta}) {
    EXPECT_EQ(server.Hits(IconPath(package)), 1) << package;
    EXPECT_EQ(server.Hits(PicturePath(package)), 1) << package;
  }
  // The app is in the served list and its pictures exist on the server, so zero hits means the
  // fetch left it out by itself.
  EXPECT_EQ(server.Hits(IconPath(kOwn)), 0);
  EXPECT_EQ(server.Hits(PicturePath(kOwn)), 0);
  EXPECT_EQ(fetch->group, "Group2");
  EXPECT_EQ(fetch->IsEnabled, "1");
  EXPECT_TRUE(LogHas(std::string("KavoLogsManager: CrossPromotionServerController: icon Loading start For Package .... ") + kAlpha));
  EXPECT_TRUE(LogHas(std::string("interstitial Loading start For Package .... ") + kBeta));
  // Both loads write this part of the line, so one check covers the icon and the interstitial.
  EXPECT_FALSE(LogHas(std::string("For Package .... ") + kOwn));
}

TEST_F(CrossPromoTest, TheIconShowsTheTwoOtherAppsInTurnEveryFiveSeconds) {
  ServeUsualContent();
  Start();
  EXPECT_TRUE(LogHas("KavoLogsManager: CrossPromoClientController: onCrossPromoIconLoaded"));
  EXPECT_TRUE(iconPanel->activeSelf());
  EXPECT_TRUE(iconButton->gameObject().GetComponent<engine::Image>()->enabled());
  EXPECT_TRUE(badge->enabled());

  struct Turn {
    const char* package;
    std::uint32_t pixel;
  };
  // Two full rounds, so the step from the last app back to the first is covered too.
  const Turn turns[] = {{kAlpha, kAlphaIcon}, {kBeta, kBetaIcon}, {kAlpha, kAlphaIcon}, {kBeta, kBetaIcon}};
  for (std::size_t i = 0; i < std::size(turns); ++i) {
    // Turn 0 is what Start leaves on the button; each later turn is one rotation further.
    if (i > 0) RunSeconds(kavo::CrossPromoClientController::kRotationSeconds);
    EXPECT_EQ(icons->currentPackage, turns[i].package) << "turn " << i;
    EXPECT_EQ(icons->currentURL, std::string(kStore) + turns[i].package) << "turn " << i;
    // PNG keeps colours exactly, so the pixel is compared for equality, unlike the JPEG check of
    // the interstitial.
    EXPECT_EQ(IconPixel(), turns[i].pixel) << "turn " << i << ": the decoded icon is on the button";
  }
}

TEST_F(CrossPromoTest, PressingTheIconLogsItsPackageAndOpensItsStorePage) {
  ServeUsualContent();
  Start();
  ASSERT_EQ(icons->currentPackage, kAlpha);
  ASSERT_TRUE(iconButton->Press());
  EXPECT_EQ(Events(std::string("cp_icon_clk_") + kAlpha), 1);
  ASSERT_FALSE(Links().empty());
  EXPECT_EQ(Links().back(), std::string(kStore) + kAlpha);
}

TEST_F(CrossPromoTest, TheInterstitialShowsEachAppTwiceThenReportsNotLoaded) {
  ServeUsualContent();
  int loaded = 0, opened = 0, closed = 0;
  // The events are static, so they can be subscribed to before the interstitial exists. That is
  // needed here, because the loaded event fires while Start is running.
  CrossPromoInterstitial::_onAdLoaded.Subscribe([&](std::string type) {
    EXPECT_EQ(type, "Interstitial");
    ++loaded;
  });
  CrossPromoInterstitial::_onAdOpening.Subscribe([&](std::string type) {
    // Opening and closing report "video" while loading reports "Interstitial"; a listener that
    // filters on the type has to expect both.
    EXPECT_EQ(type, "video");
    ++opened;
  });
  CrossPromoInterstitial::_onAdClosed.Subscribe([&](std::string type) {
    EXPECT_EQ(type, "video");
    ++closed;
  });
  Start();
  EXPECT_TRUE(LogHas("KavoLogsManager: CrossPromoInterstitial: CrossPromotionServerController__onInterstitialLoaded()"));
  EXPECT_EQ(loaded, 1);
  ASSERT_TRUE(house->isLoaded());
  // Two apps with two shows each make 4. With a single usable app the same rule gives 2, as the
  // bad picture tests check.
  EXPECT_EQ(house->maxCount, 4);
  EXPECT_EQ(house->getSpriteforPackage(kAlpha), house->_crossPromoAppsData.front().icon);
  EXPECT_EQ(house->getSpriteforPackage(kBeta), nullptr) << "only the first app is looked at";

  // Closed, clicked, closed, clicked: each shows the app it stepped to, with its own picture.
  struct Show {
    const char* package;
    std::uint32_t picture;
    bool click;
  };
  // Both clicks fall on beta, which is why the click events below expect 2 for beta and 0 for
  // alpha.
  const Show shows[] = {{kAlpha, kAlphaPicture, false}, {kBeta, kBetaPicture, true}, {kAlpha, kAlphaPicture, false},
                        {kBeta, kBetaPicture, true}};
  for (std::size_t i = 0; i < std::size(shows); ++i) {
    const Show& s = shows[i];
    ASSERT_TRUE(house->isLoaded()) << "show " << i;
    house->showInterstitial();
    EXPECT_TRUE(housePanel->activeSelf()) << "show " << i;
    EXPECT_EQ(house->currentPackage, s.package) << "show " << i;
    const std::uint32_t p = InterstitialPixel();
    // Shifts of 24, 16 and 8 pick red, green and blue and leave out the low alpha byte: for
    // 0x20C040FF, c = 1 gives 0xC0. JPEG is lossy, so each channel may differ by up to 8.
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(static_cast<int>((p >> (24 - 8 * c)) & 0xFF), static_cast<int>((s.picture >> (24 - 8 * c)) & 0xFF), 8)
          << "show " << i << " channel " << c << ": the decoded JPEG is on the panel";
    // Alpha is shown at 0 and 2, beta at 1 and 3, so the first two shows are each app's first
    // impression and the last two its second.
    EXPECT_EQ(Events(std::string("cp_inter_Impr_") + s.package), i < 2 ? 1 : 2) << "show " << i;
    // Installing ends a show just as closing does: either button hides the panel and raises the
    // closed event, so four shows give four closes.
    if (s.click) {
      ASSERT_TRUE(installButton->Press());
      EXPECT_EQ(Links().back(), std::string(kStore) + s.package);
    } else {
      ASSERT_TRUE(closeButton->Press());
    }
    EXPECT_FALSE(housePanel->activeSelf()) << "show " << i;
  }
  EXPECT_EQ(Events(std::string("cp_inter_clk_") + kBeta), 2);
  EXPECT_EQ(Events(std::string("cp_inter_clk_") + kAlpha), 0);
  EXPECT_EQ(opened, 4);
  EXPECT_EQ(closed, 4);
  EXPECT_FALSE(house->isLoaded()) << "after four closes and clicks";

  // The mark starts a new count, so the zero below concerns only this refused call and not the
  // four shows before it.
  sdks::AdStage::Mark();
  house->showInterstitial();
  EXPECT_FALSE(housePanel->activeSelf());
  EXPECT_EQ(opened, 4);
  EXPECT_EQ(sdks::AdStage::CountSinceMark(sdks::AdNetwork::KAVOADS, sdks::AdKind::Interstitial), 0);
}

TEST_F(CrossPromoTest, ShowInterstitialBeforeThePicturesArrivedDoesNothing) {
  ServeUsualContent();
  int opened = 0;
  CrossPromoInterstitial::_onAdOpening.Subscribe([&](std::string) { ++opened; });
  // Build instead of Start, since Start would run enough frames for the pictures to arrive.
  Build();
  Frames(1);  // the fetch is under way; no picture has arrived
  ASSERT_FALSE(house->isLoaded());
  house->showInterstitial();
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(housePanel->activeSelf());
  EXPECT_EQ(Events(std::string("cp_inter_Impr_")), 0);
  // The early call must not disturb the fetch. With two other apps the pictures are complete by
  // the seventh frame, so twelve more leave room to spare.
  Frames(12);
  EXPECT_TRUE(house->isLoaded()) << "the pictures still arrive afterwards";
}

// ---------------------------------------------------------------- placements

TEST_F(CrossPromoTest, HideIconsShrinksThePanelWhileItRotatesAndShowIconsPlacesItPerScreen) {
  ServeUsualContent();
  Start();
  auto* rect = iconPanel->GetComponent<engine::RectTransform>();
  icons->ShowIcons(ScreeName::MainMenu);
  EXPECT_FLOAT_EQ(rect->scale.x, 1);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 130);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 390);
  EXPECT_FLOAT_EQ(rect->size.x, 150);
  EXPECT_TRUE(hideButton->activeSelf());

  icons->HideIcons();
  EXPECT_FLOAT_EQ(rect->scale.x, 0);
  EXPECT_FLOAT_EQ(rect->scale.y, 0);
  // Hiding works through the scale, so the panel stays active and its rotation goes on. The hide
  // button, in contrast, deactivates the panel.
  EXPECT_TRUE(iconPanel->activeInHierarchy()) << "shrunk, not deactivated";
  EXPECT_TRUE(iconButton->gameObject().GetComponent<engine::RectTransform>()->collapsed()) << "its content goes with it";
  const std::string before = icons->currentPackage;
  RunSeconds(kavo::CrossPromoClientController::kRotationSeconds);
  // With two apps in turn, one rotation has to change the package; two would bring the same one
  // back.
  EXPECT_NE(icons->currentPackage, before) << "it keeps rotating while shrunk";

  struct Placement {
    ScreeName screen;
    float x, y, side;
    bool hideButton;
  };
  // MainMenu comes last on purpose: the check after the loop expects the panel still at x = 130.
  for (const Placement p : {Placement{ScreeName::Loading, 1150, 600, 120, false}, Placement{ScreeName::GamePlay, 80, 200, 110, true},
                            Placement{ScreeName::ItemSelection, 1160, 200, 90, false},
                            Placement{ScreeName::MainMenu, 130, 390, 150, true}}) {
    // Shrinks the panel before each placement, so a scale of 1 afterwards must come from ShowIcons
    // and not from the previous round.
    icons->HideIcons();
    icons->ShowIcons(p.screen);
    const int s = static_cast<int>(p.screen);
    EXPECT_FLOAT_EQ(rect->scale.x, 1) << s;
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, p.x) << s;
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, p.y) << s;
    EXPECT_FLOAT_EQ(rect->size.x, p.side) << s;
    EXPECT_EQ(hideButton->activeSelf(), p.hideButton) << s;
  }

  // A screen outside the four only makes the panel full size where it is.
  icons->HideIcons();
  // 7 matches none of the four screens, so the scale is restored while the position keeps the
  // MainMenu value.
  icons->ShowIcons(static_cast<ScreeName>(7));
  EXPECT_FLOAT_EQ(rect->scale.x, 1);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 130);
}

TEST_F(CrossPromoTest, TheHideButtonKeepsThePanelAwayUntilItIsShownAgain) {
  ServeUsualContent();
  Start();
  // Pressed through the button in the scene, so its wiring to the controller is tested along with
  // the handler.
  ASSERT_TRUE(engine::Engine::Current().FindPath("_CrossPromoPannel/HideBtnClick")->GetComponent<engine::Button>()->Press());
  EXPECT_TRUE(icons->HideFlag);
  EXPECT_FALSE(iconPanel->activeSelf());
  // Two rotations give the controller two chances to show the panel again by mistake while the
  // flag is set.
  RunSeconds(kavo::CrossPromoClientController::kRotationSeconds * 2);
  EXPECT_FALSE(iconPanel->activeSelf()) << "the rotation does not bring it back";
  icons->ShowIconsAfterHiddenInterval();
  EXPECT_FALSE(icons->HideFlag);
  EXPECT_TRUE(iconPanel->activeSelf());
}

TEST_F(CrossPromoTest, BeforeAnyIconArrivesThePanelIsHiddenAndShrunk) {
  server.Set(kGroupPath, LoopbackServer::Body("Group2"));
  server.Set(kEnablePath, LoopbackServer::Body("1"));
  // A valid but empty group: the fetch meets no error, yet there is nothing to announce, so the
  // panel stays in its initial state.
  server.Set(kListPath, LoopbackServer::Body(R"({"Group2":[]})"));
  Start();
  EXPECT_FALSE(iconPanel->activeSelf());
  EXPECT_FLOAT_EQ(iconPanel->GetComponent<engine::RectTransform>()->scale.x, 0);
  EXPECT_FALSE(iconButton->gameObject().GetComponent<engine::Image>()->enabled());
  EXPECT_FALSE(badge->enabled());
  EXPECT_FALSE(LogHas("onCrossPromoIconLoaded"));
  EXPECT_FALSE(house->isLoaded());
}

// ---------------------------------------------------------------- endings of the fetch

struct Ending {
  // Also becomes the test's name, so it must be unique within the suite after punctuation is
  // replaced.
  const char* what;
  LoopbackServer::Answer group;
  LoopbackServer::Answer enable;
  LoopbackServer::Answer list;
  const char* line;  // the one engine-log line that ends the fetch
  // 0 when the group or enable answer ends the fetch before the list is asked for, 1 when the list
  // itself is at fault.
  int listHits;
};

class FetchEndingTest : public CrossPromoTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(FetchEndingTest, EndsWithOneLineAndShowsNothing) {
  const Ending& e = GetParam();
  // The pictures are served as usual and only the three answers below are replaced, so zero
  // picture hits come from the ending and not from absent files.
  ServeUsualContent();
  server.Set(kGroupPath, e.group);
  server.Set(kEnablePath, e.enable);
  server.Set(kListPath, e.list);
  Start();
  EXPECT_TRUE(LogHas(e.line)) << e.what;
  EXPECT_EQ(server.Hits(kListPath), e.listHits) << e.what;
  EXPECT_EQ(server.Hits(IconPath(kAlpha)), 0) << e.what;
  EXPECT_EQ(server.Hits(PicturePath(kAlpha)), 0) << e.what;
  EXPECT_FALSE(LogHas("onCrossPromoIconLoaded")) << e.what;
  EXPECT_FALSE(iconPanel->activeSelf()) << e.what;
  EXPECT_FALSE(house->isLoaded()) << e.what;
  EXPECT_EQ(server.Hits(kEnablePath), 1) << e.what << ": the enable request goes out whatever the group answer";
}

// Holds only alpha, so the zero hits checked for alpha's pictures cover the whole list.
const std::string kList = R"({"Group2":["com.maker.alpha"]})";

// The rows move the failure forward step by step: group, enable, then list. "Group2\n" ends like
// an unknown group, so the answer is compared without trimming, and a missing enable file counts
// as disabled. Where a request fails, only the status 404 is looked for in the log.
INSTANTIATE_TEST_SUITE_P(
    Endings, FetchEndingTest,
    ::testing::Values(
        Ending{"a group outside the five", LoopbackServer::Body("Group7"), LoopbackServer::Body("1"), LoopbackServer::Body(kList),
               "PackageName Missmatch", 0},
        Ending{"a group name with a line break", LoopbackServer::Body("Group2\n"), LoopbackServer::Body("1"),
               LoopbackServer::Body(kList), "PackageName Missmatch", 0},
        Ending{"enable 0", LoopbackServer::Body("Group2"), LoopbackServer::Body("0"), LoopbackServer::Body(kList),
               "Cross Promotion Is Disabled From Server Side", 0},
        Ending{"enable missing", LoopbackServer::Body("Group2"), LoopbackServer::Body("no such file", 404),
               LoopbackServer::Body(kList), "Cross Promotion Is Disabled From Server Side", 0},
        Ending{"group request refused", LoopbackServer::Body("no such file", 404), LoopbackServer::Body("1"),
               LoopbackServer::Body(kList), "404", 0},
        Ending{"list missing", LoopbackServer::Body("Group2"), LoopbackServer::Body("1"), LoopbackServer::Body("gone", 404),
               "404", 1},
        Ending{"list not JSON", LoopbackServer::Body("Group2"), LoopbackServer::Body("1"), LoopbackServer::Body("<html>"),
               "MoreApps.json holds no list of apps for Group2", 1},
        Ending{"list without the group", LoopbackServer::Body("Group2"), LoopbackServer::Body("1"),
               LoopbackServer::Body(R"({"Group1":["com.maker.alpha"]})"), "MoreApps.json holds no list of apps for Group2", 1},
        Ending{"group list not an array", LoopbackServer::Body("Group2"), LoopbackServer::Body("1"),
               LoopbackServer::Body(R"({"Group2":"com.maker.alpha"})"), "MoreApps.json holds no list of apps for Group2", 1}),
    [](const ::testing::TestParamInfo<Ending>& info) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores in these names, so "enable 0"
      // becomes "enable_0". The cast is needed because isalnum is undefined for negative char
      // values.
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST_F(CrossPromoTest, AGroupRequestThatCannotConnectEndsTheFetch) {
  // Has to precede Start, since the first request goes out with the objects and would otherwise
  // reach the fixture's server.
  engine::ConfigServer::baseUrl = "http://127.0.0.1:1/";  // refuses at once
  Start();
  EXPECT_TRUE(LogHas("GET http://127.0.0.1:1/CrossPromotion/GroupsController.php?unique_identifier=com.example.rescue failed"));
  EXPECT_FALSE(iconPanel->activeSelf());
  EXPECT_FALSE(house->isLoaded());
}

// ---------------------------------------------------------------- pictures that fail

struct BadPicture {
  const char* what;
  // A function rather than a ready answer, so a picture is generated only when its own test runs
  // and not while the suite is being set up.
  std::function<LoopbackServer::Answer()> answer;
  // Where the wording isn't pinned down, the row repeats the fixed prefix and so asks for no
  // particular reason.
  const char* detail;  // in the error line, after its fixed prefix
};

class BadPictureTest : public CrossPromoTest, public ::testing::WithParamInterface<BadPicture> {};

// The content type names no picture format, so details such as the size limit can come only from
// the bytes themselves.
LoopbackServer::Answer Raw(std::string bytes) {
  LoopbackServer::Answer a = LoopbackServer::Body(std::move(bytes));
  a.contentType = "application/octet-stream";
  return a;
}

TEST_P(BadPictureTest, ThatAppIsSkippedWithTheErrorLineAndTheOtherStillLoads) {
  const BadPicture& b = GetParam();
  ServeUsualContent();
  // Small enough to refuse the noise picture: noise hardly compresses, and 256 x 256 pixels at
  // even one byte each already make 65536 bytes, the whole limit, before any header. The flat test
  // pictures stay far below it.
  engine::WebSettings::maxBodyBytes = 64 * 1024;
  server.Set(IconPath(kAlpha), b.answer());
  server.Set(PicturePath(kAlpha), b.answer());
  Start();
  EXPECT_TRUE(LogHas(std::string("KavoLogsManager: CrossPromotionServerController: Load Cross Promo Icon Error: "))) << b.what;
  EXPECT_TRUE(LogHas(std::string("KavoLogsManager: CrossPromotionServerController: LoadInterstitials: "))) << b.what;
  EXPECT_TRUE(LogHas(b.detail)) << b.what;
  // Only the other app is shown, by the icon and by the interstitial.
  EXPECT_EQ(icons->currentPackage, kBeta) << b.what;
  EXPECT_EQ(IconPixel(), kBetaIcon) << b.what;
  // With one app left, a rotation comes back to the same app instead of showing the broken one or
  // an empty button.
  RunSeconds(kavo::CrossPromoClientController::kRotationSeconds);
  EXPECT_EQ(icons->currentPackage, kBeta) << b.what;
  ASSERT_TRUE(house->isLoaded()) << b.what;
  EXPECT_EQ(house->maxCount, 2) << b.what;
  ASSERT_EQ(house->_crossPromoAppsData.size(), 1u) << b.what;
  EXPECT_EQ(house->_crossPromoAppsData[0].packageName, kBeta) << b.what;
}

// The cut picture keeps 60 bytes: the 8 byte signature and the 25 byte header chunk are whole, so
// it passes as a 64 x 64 PNG and fails only in what follows. The two oversized ones break one side
// each, with 2049 a single pixel over.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BadPictureTest,
    ::testing::Values(
        BadPicture{"missing", [] { return LoopbackServer::Body("no such file", 404); }, "404"},
        BadPicture{"not a picture", [] { return Raw("<html><body>moved</body></html>"); }, "not a PNG or JPEG picture"},
        BadPicture{"cut off", [] { return Raw(rescue::testing::PngOf(64, 64, 0xFF0000FF).substr(0, 60)); }, "com.maker.alpha: "},
        BadPicture{"wider than 2048", [] { return Raw(rescue::testing::PngOf(2049, 4, 0xFF0000FF)); }, "more than 2048x2048"},
        BadPicture{"taller than 2048", [] { return Raw(rescue::testing::PngOf(4, 4000, 0xFF0000FF)); }, "more than 2048x2048"},
        BadPicture{"over the body cap", [] { return Raw(rescue::testing::NoisePng(256, 256)); }, "Load Cross Promo Icon Error: "}),
    [](const ::testing::TestParamInfo<BadPicture>& info) {
      std::string name;
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST_F(CrossPromoTest, WhenEveryPictureFailsNothingIsAnnounced) {
  ServeUsualContent();
  for (const char* package : {kAlpha, kBeta}) {
    // The two loads fail in different ways, the icons at the request and the interstitials at the
    // decoder, and each writes one line per app.
    server.Set(IconPath(package), LoopbackServer::Body("no such file", 404));
    server.Set(PicturePath(package), Raw("not a picture"));
  }
  Start();
  EXPECT_EQ(LogCount("Load Cross Promo Icon Error: "), 2);
  EXPECT_EQ(LogCount("LoadInterstitials: "), 2);
  EXPECT_FALSE(LogHas("onCrossPromoIconLoaded"));
  EXPECT_FALSE(LogHas("CrossPromotionServerController__onInterstitialLoaded()"));
  EXPECT_FALSE(iconPanel->activeSelf());
  EXPECT_FALSE(house->isLoaded());
}

// ---------------------------------------------------------------- package names from the server

TEST_F(CrossPromoTest, PackageNamesThatAreNotPlainNeverReachAnAddressOrALink) {
  ServeUsualContent();
  // The literals are raw, so \" and \n reach the server as JSON escapes and turn into a quote and
  // a line break only when the list is parsed. Entries that are no strings at all (a number, an
  // object, null) are skipped like bad names, and beta at the end shows that the load goes on
  // after them.
  server.Set(kListPath, LoopbackServer::Body(
                            R"({"Group2":["../AdsMediation/com.example.rescue","com.maker/alpha","com.maker\"beta",)"
                            R"("com.maker.alpha?x=1","", 42, {"id":"com.maker.alpha"}, null, "com.maker\nalpha", "com.maker.beta"]})"));
  // Gives the climbing name something to find, so a request for it would be answered and not just
  // fail.
  server.Set("/CrossPromotion/Icons/../AdsMediation/com.example.rescue.png", LoopbackServer::Body("x"));
  Start();
  // Nine bad entries, each skipped by the icon load and by the interstitial load.
  EXPECT_EQ(LogCount("Skipped a listed package that is not a plain identifier"), 18);
  // The line break in the last bad name is written as a question mark, so a listed name can't
  // start a log line of its own. The count is 2 because both loads report it.
  EXPECT_EQ(LogCount("not a plain identifier: com.maker?alpha"), 2) << "control characters never reach the log";
  EXPECT_EQ(server.Hits(IconPath(kBeta)), 1);
  EXPECT_EQ(server.Hits(IconPath(kAlpha)), 0);
  // The address the climbing name comes to once ".." is resolved, in case the path is folded
  // before it is sent.
  EXPECT_EQ(server.Hits("/CrossPromotion/AdsMediation/com.example.rescue.png"), 0);
  EXPECT_EQ(server.Hits("/CrossPromotion/Icons/com.maker/alpha.png"), 0);
  ASSERT_EQ(house->_crossPromoAppsData.size(), 1u);
  EXPECT_EQ(house->_crossPromoAppsData[0].url, std::string(kStore) + kBeta);
  ASSERT_TRUE(iconButton->Press());
  // The single press must have opened a single link, the one for the only plain name in the list.
  ASSERT_EQ(Links().size(), 1u);
  EXPECT_EQ(Links()[0], std::string(kStore) + kBeta);
}

TEST(PackageIdentifierTest, OnlyLettersDigitsDotsAndUnderscores) {
  struct Case {
    std::string name;
    bool plain;
  };
  // The edges of the rule: one letter is enough and no dot is required, 255 characters pass and
  // 256 don't, and an empty name is refused. A hyphen and a percent sign are refused too, as are
  // the two UTF-8 bytes of an accented letter.
  const Case cases[] = {
      {"com.maker.alpha", true},  {"Com_Maker.Game2", true}, {"a", true},          {"", false},
      {"com.maker/alpha", false}, {"com.maker\"a", false},   {"com maker", false}, {"com.maker-a", false},
      {"../x", false},            {"a?b=c", false},          {"a%2Fb", false},     {"caf\xc3\xa9", false},
      {std::string(255, 'a'), true}, {std::string(256, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(kavo::IsPlainPackageIdentifier(c.name), c.plain) << c.name;
}

// ---------------------------------------------------------------- single instances

TEST_F(CrossPromoTest, ALaterSceneCopyRemovesItselfAndTheFirstKeepsRotating) {
  ServeUsualContent();
  Start();
  // The copy carries the same two components but is given no panel or buttons, so if it took over
  // as the instance, the icon in view would stop changing.
  engine.RegisterScene("Env", [](engine::Scene& s) {
    engine::GameObject& copy = s.CreateObject("CrossPromotion");
    copy.AddComponent<kavo::CrossPromoClientController>();
    copy.AddComponent<kavo::CrossPromoInterstitial>();
  });
  engine.LoadScene("Env");
  Frames(2);
  EXPECT_EQ(kavo::CrossPromoClientController::Instance(), icons);
  EXPECT_EQ(CrossPromoInterstitial::Instance(), house);
  // Checks that the copy's component is really gone, which the instance pointer alone wouldn't
  // show.
  EXPECT_EQ(engine.FindObjectsOfType<kavo::CrossPromoClientController>(true).size(), 1u);
  const std::string before = icons->currentPackage;
  RunSeconds(kavo::CrossPromoClientController::kRotationSeconds);
  // Removing the copy must not stop the first one's rotation or clear its loaded pictures.
  EXPECT_NE(icons->currentPackage, before);
  EXPECT_TRUE(house->isLoaded());
}

}  // namespace
