// The ad banner's band against every screen: with the banner at each of its six places, every
// title, counter and button of the main-menu screens and the mission HUD lies outside the band
// the banner takes, and the screens move back when the banner goes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/ui/banner_band.h"
#include "engine/ui/ui.h"
#include "game/state/pref_keys.h"
#include "sdks/ad_stage.h"
#include "tests/scenes/env_fixture.h"

namespace rescue::testing {
namespace {

using engine::Rect;
using sdks::AdNetwork;
using sdks::AdStage;
using sdks::BannerPlace;
using sdks::BannerSizeClass;

// The comparisons are strict, so rectangles that only share an edge do not overlap: an element
// starting at y 50 is clear of a band that covers 0 to 50.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The presses are button paths taken in order from the freshly loaded scene; an empty list means
// the screen the scene opens with.
struct ScreenCase {
  const char* name;
  const char* scene;
  std::vector<const char*> presses;  // how a player gets there
};

// GoogleTest finds this by argument-dependent lookup and prints the screen's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// Each name becomes part of a test name below, so it must be unique and hold only letters, digits
// or underscores.
const std::vector<ScreenCase>& Screens() {
  static const std::vector<ScreenCase> screens = {
      {"MainMenu", "MainMenu", {}},
      {"ModeSelection", "MainMenu", {"mainMenuPanel/ModeSelection_Panel"}},
      {"GroundVehicles", "MainMenu", {"mainMenuPanel/ModeSelection_Panel", "modeSelection_Panel/ModeSelection_0"}},
      {"Helicopters", "MainMenu", {"mainMenuPanel/ModeSelection_Panel", "modeSelection_Panel/ModeSelection_1"}},
      {"LevelGrid",
       "MainMenu",
       {"mainMenuPanel/ModeSelection_Panel", "modeSelection_Panel/ModeSelection_0", "ambulance_Selection/Next_Level"}},
      {"Shop", "MainMenu", {"mainMenuPanel/PlayerBuy_Panel"}},
      {"Settings", "MainMenu", {"mainMenuPanel/Setting_Panel"}},
      {"ExitConfirmation", "MainMenu", {"mainMenuPanel/Exit_Panel"}},
      {"MoreCash", "MainMenu", {"mainMenuPanel/Open_More_Cash_Dialogue"}},
      {"MenuHidden", "MainMenu", {"mainMenuPanel/MainMenuPanel_Off"}},
      {"MissionHud", "Env", {"objectiveWait/ObjectiveWait_Off"}},
  };
  return screens;
}

const BannerPlace kPlaces[] = {BannerPlace::TopLeft,    BannerPlace::Top,    BannerPlace::TopRight,
                               BannerPlace::BottomLeft, BannerPlace::Bottom, BannerPlace::BottomRight};

// One test instance is one screen with one banner size. The ad stage is static and outlives the
// test, so it is reset before and after.
class BannerBandTest : public SceneTest,
                       public ::testing::WithParamInterface<std::tuple<ScreenCase, BannerSizeClass>> {
 protected:
  BannerBandTest() { AdStage::Reset(); }
  ~BannerBandTest() override { AdStage::Reset(); }

  // The prefs are written before the scene loads, so that its objects find them when they start.
  void Open(const ScreenCase& c) {
    engine::Prefs::SetInt(keys::kMainCutScene, 1);
    engine::Prefs::SetInt(keys::kTotalStars, 12345);
    engine.LoadSceneNow(c.scene);
    RunSeconds(1);  // the package's own banner, if any, is up
    for (const char* path : c.presses) {
      ASSERT_TRUE(Press(path)) << path;
      // Each path after the first belongs to a panel that the press before it opens, so the scene
      // gets a frame to react.
      Frames(1);
    }
    RunSeconds(0.3);
  }

  // What the player reads or presses: every shown text with something in it, and every button.
  struct Element {
    std::string path;
    Rect rect;
  };
  // Disabled components, inactive objects and collapsed rectangles are skipped, since the player
  // sees none of them. Texts come first, then buttons, and an object with both is listed twice;
  // the test below compares two such lists index by index and so relies on a stable order.
  std::vector<Element> Readable() const {
    std::vector<Element> out;
    auto add = [&out](engine::Component& c) {
      if (!c.enabled() || !c.gameObject().activeInHierarchy()) return;
      auto* rt = c.gameObject().GetComponent<engine::RectTransform>();
      if (!rt || rt->collapsed()) return;
      out.push_back({c.gameObject().Path(), rt->CanvasRect()});
    };
    for (engine::Text* text : engine.FindObjectsOfType<engine::Text>())
      if (!text->text.empty()) add(*text);
    // Buttons are added even without a caption, because a picture button can be pressed as well.
    for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) add(*button);
    return out;
  }
};

// Measures the screen without a banner, then walks one banner through the six places, checking the
// elements against the band each time, and finally hides it and compares with the first
// measurement.
TEST_P(BannerBandTest, NothingThePlayerReadsOrPressesSitsUnderTheBanner) {
  const ScreenCase& c = std::get<0>(GetParam());
  const BannerSizeClass size = std::get<1>(GetParam());
  Open(c);
  // With these hidden, the baseline is taken without a band, and the ADMOB banner shown below is
  // the only one that can claim it.
  for (const AdNetwork network : sdks::kStandInNetworks) AdStage::HideBanner(network);  // the package's own
  Frames(1);
  const std::vector<Element> free = Readable();
  // An empty list would let the overlap loop pass without checking anything.
  ASSERT_FALSE(free.empty());
  for (const BannerPlace place : kPlaces) {
    SCOPED_TRACE(std::string(sdks::ToString(place)));
    AdStage::ShowBanner(AdNetwork::ADMOB, place, size);
    // The frame lets the band and the screen's layout follow the banner before they are read.
    Frames(1);
    ASSERT_TRUE(engine::BannerBand::Current());
    const Rect band = engine::BannerBand::BandRect(*engine::BannerBand::Current());
    const Rect banner = engine::BannerBand::BannerRect(*engine::BannerBand::Current());
    // Ties the band to the banner really drawn; a band lying elsewhere would make the checks below
    // meaningless.
    EXPECT_TRUE(Overlap(banner, band));
    // The elements are collected afresh for each place, as their rectangles move with the band.
    for (const Element& e : Readable())
      EXPECT_FALSE(Overlap(e.rect, band)) << e.path << " at " << e.rect.x << "," << e.rect.y << " " << e.rect.width
                                          << "x" << e.rect.height;
  }
  // Hidden, the banner gives its band back: everything is where it was without one.
  AdStage::HideBanner(AdNetwork::ADMOB);
  Frames(1);
  EXPECT_FALSE(engine::BannerBand::Current());
  const std::vector<Element> back = Readable();
  // Equal sizes are required before the loop indexes both lists together.
  ASSERT_EQ(back.size(), free.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].path, free[i].path);
    // Only y is compared here, so a shift purely sideways would not be noticed.
    EXPECT_FLOAT_EQ(back[i].rect.y, free[i].rect.y) << back[i].path;
  }
}

// Eleven screens times five sizes give 55 tests, each of which tries all six places.
INSTANTIATE_TEST_SUITE_P(EveryScreen, BannerBandTest,
                         ::testing::Combine(::testing::ValuesIn(Screens()),
                                            ::testing::Values(BannerSizeClass::Banner, BannerSizeClass::MediumRectangle,
                                                              BannerSizeClass::IABBanner, BannerSizeClass::Leaderboard,
                                                              BannerSizeClass::SmartBanner)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::string(sdks::ToString(std::get<1>(info.param)));
                         });

// The shop holds two rows of cards, the characters over the weapons: the banner's band, at the
// top or the bottom, takes height from the screen but never pushes one row over the other
// (the weapons' cards once covered the characters' BUY buttons), nor a row out of the screen.
class ShopRowsTest : public SceneTest {
 protected:
  ShopRowsTest() { AdStage::Reset(); }
  ~ShopRowsTest() override { AdStage::Reset(); }
  Rect RectOf(const std::string& path) const { return At(path)->GetComponent<engine::RectTransform>()->CanvasRect(); }
};

// For each of the three banner states, all 15 pairs of a character card and a weapon card are
// checked for overlap. The characters must not rise above the content area and the weapons must
// not drop below it.
TEST_F(ShopRowsTest, TheWeaponsSitBelowTheCharactersInsideTheScreenWhereverTheBannerIs) {
  engine::Prefs::SetInt(keys::kMainCutScene, 1);
  engine.LoadSceneNow("MainMenu");
  RunSeconds(1);
  ASSERT_TRUE(Press("mainMenuPanel/PlayerBuy_Panel"));
  Frames(1);
  for (const AdNetwork network : sdks::kStandInNetworks) AdStage::HideBanner(network);  // the package's own
  // The empty entry is the case without a banner; it shows and hides nothing.
  const std::optional<BannerPlace> places[] = {std::nullopt, BannerPlace::Top, BannerPlace::Bottom};
  for (const std::optional<BannerPlace>& place : places) {
    SCOPED_TRACE(place ? std::string(sdks::ToString(*place)) : std::string("no banner"));
    if (place) AdStage::ShowBanner(AdNetwork::ADMOB, *place, BannerSizeClass::Banner);
    Frames(1);
    // Read inside the loop because the content area changes with the banner: y grows downwards, so
    // a top banner raises content.y and a bottom one lowers the far edge.
    const Rect content = engine::BannerBand::ContentRect();
    for (int c = 1; c <= 5; ++c) {
      const std::string character = "playerBuy_Panel/Character_" + std::to_string(c);
      const Rect card = RectOf(character);
      EXPECT_GE(card.y, content.y) << character;
      for (int w = 1; w <= 3; ++w) {
        const std::string weapon = "playerBuy_Panel/weapons/Weapon_" + std::to_string(w);
        const Rect under = RectOf(weapon);
        EXPECT_FALSE(Overlap(card, under)) << character << " and " << weapon;
        EXPECT_LE(under.y + under.height, content.y + content.height) << weapon;
      }
    }
    // Hidden again so that the next place starts without a banner.
    if (place) AdStage::HideBanner(AdNetwork::ADMOB);
  }
}

TEST(BannerBandGeometryTest, TheBandTakesTheEdgeAndTheScreensTheRest) {
  // On the 1280 by 720 canvas a strip 50 high at the top leaves 720 - 50 = 670 from y 50 down, and
  // right alignment puts its left edge at 1280 - 320 = 960.
  engine::BannerSlot top{engine::BandEdge::Top, engine::BandAlign::Right, 320, 50};
  engine::BannerBand::Set(top);
  const Rect content = engine::BannerBand::ContentRect();
  EXPECT_FLOAT_EQ(content.y, 50);
  EXPECT_FLOAT_EQ(content.height, 670);
  const Rect banner = engine::BannerBand::BannerRect(top);
  EXPECT_FLOAT_EQ(banner.x, 960);
  EXPECT_FLOAT_EQ(banner.y, 0);
  // At the bottom the content keeps y 0 and loses height only: 720 - 90 = 630, which is also where
  // the banner starts.
  engine::BannerSlot bottom{engine::BandEdge::Bottom, engine::BandAlign::Left, 0, 90};
  engine::BannerBand::Set(bottom);
  EXPECT_FLOAT_EQ(engine::BannerBand::ContentRect().y, 0);
  EXPECT_FLOAT_EQ(engine::BannerBand::ContentRect().height, 630);
  EXPECT_FLOAT_EQ(engine::BannerBand::BannerRect(bottom).width, 1280) << "a width of 0 spans the canvas";
  EXPECT_FLOAT_EQ(engine::BannerBand::BannerRect(bottom).y, 630);
  EXPECT_FLOAT_EQ(engine::BannerBand::LayoutScale(), 1) << "a strip banner only narrows the screens";
  // The slot is static, so it is cleared here and does not reach the next test.
  engine::BannerBand::Set(std::nullopt);
  EXPECT_FLOAT_EQ(engine::BannerBand::ContentRect().height, 720);
}

// A banner 250 high leaves 470. The screens are laid out 630 high, as under the tallest strip of
// 90, and then scaled by 470 / 630, about 0.746, so their proportions hold.
TEST(BannerBandGeometryTest, UnderATallBannerTheScreensAreLaidOutAsUnderAStripAndShrunkIntoTheRest) {
  for (const engine::BandEdge edge : {engine::BandEdge::Top, engine::BandEdge::Bottom}) {
    engine::BannerBand::Set(engine::BannerSlot{edge, engine::BandAlign::Centre, 300, 250});
    const Rect content = engine::BannerBand::ContentRect();
    const Rect layout = engine::BannerBand::LayoutRect();
    EXPECT_FLOAT_EQ(content.height, 470);
    EXPECT_FLOAT_EQ(layout.height, 720 - engine::BannerBand::kTallestStrip);
    EXPECT_FLOAT_EQ(engine::BannerBand::LayoutScale(), 470.0f / 630.0f);
    // The whole layout lands on the whole height that is left, centred across.
    const Rect shown = engine::BannerBand::FromLayout(layout);
    // With the banner at the top the shrunk layout starts at y 250, with the banner at the bottom
    // at y 0.
    EXPECT_FLOAT_EQ(shown.y, content.y);
    EXPECT_FLOAT_EQ(shown.height, content.height);
    EXPECT_FLOAT_EQ(shown.x + shown.width / 2, 640);
    // The width shrinks by the same factor, to about 955, which leaves roughly 162 free on either
    // side of the centre at 640.
    EXPECT_FLOAT_EQ(shown.width, 1280 * 470.0f / 630.0f);
  }
  engine::BannerBand::Set(std::nullopt);
  EXPECT_FLOAT_EQ(engine::BannerBand::LayoutScale(), 1);
}

}  // namespace
}  // namespace rescue::testing
