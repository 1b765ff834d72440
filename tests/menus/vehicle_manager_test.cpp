/*
 * Checks one vehicle screen, for ambulances or helicopters: browsing, buying, going on to the
 * level selection, paid videos, the free gift and the way back. A test stores the balance or
 * ownership it needs, opens the screen, calls its methods and reads back preferences, texts and
 * active flags. Ownership is stored under the screen's tag followed by the vehicle's index from 0,
 * while analytics events number the vehicles from 1, so index 1 is "player-2". Video rewards
 * arrive only when the test reports a watched video, and timed dialogues are checked just before
 * and just after they close.
 */
#include "menus/vehicle_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "game/game_clips.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "tests/menus/menu_screens_fixture.h"

namespace rescue::testing {
namespace {

using engine::AudioEvent;
using engine::Prefs;

class VehicleScreenTest : public MenuScreensTest {
 protected:
  // One screen of `tag` with the catalogue's vehicles, past its first frame. `prices`, when
  // given, replace the catalogue's from the first vehicle on.
  void Open(const std::string& tag = VehicleManager::kAmbulanceTag, std::vector<int> prices = {}) {
    // Tag and prices are captured by value, because the scene is built again when a test reloads
    // "MainMenu", long after Open has returned.
    BuildMenu([this, tag, prices](engine::GameObject& canvas) {
      screen = &AddVehicleScreen(canvas, tag);
      // A failed ASSERT returns from this lambda, so the copy below cannot write past the end of
      // the price list.
      ASSERT_LE(prices.size(), screen->playersPrice.size()) << "the catalogue has fewer vehicles";
      std::copy(prices.begin(), prices.end(), screen->playersPrice.begin());
    });
    Frames(1);
  }
  std::string Key(int index) const { return screen->playerTag + std::to_string(index); }
  // The screen's own click source plays the shared button click.
  int ScreenClicks() const { return Played(AudioEvent::Kind::Play, SharedGameClips().btnClickSound->name); }
  std::string Price() const { return screen->playerPrice->text; }
  std::string Cash() const { return screen->playerCash->text; }
  bool Shown(engine::GameObject* object) const { return object->activeSelf(); }
  void Browse(int steps) {
    for (int i = 0; i < steps; ++i) screen->Right();
  }
  // A bundle video watched to the end.
  void WatchBundleVideo(int bundle) {
    // The bundle has to be chosen before the video is asked for, because the choice decides which
    // counter the reward raises.
    screen->Set_Rewarded_Video_Num(bundle);
    screen->Show_More_Rewarded_Video();
    WatchVideo();
  }

  VehicleManager* screen = nullptr;
};

class FreshScreenTest : public VehicleScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FreshScreenTest, TheFirstVehicleIsGivenAndShownAsOwned) {
  Prefs::SetInt(keys::kTotalStars, 420);
  Open(GetParam());
  EXPECT_EQ(Prefs::GetInt(Key(0), 0), 1);
  // Checks for the key and not for a value: a vehicle that is not owned must not even be stored as
  // 0.
  EXPECT_FALSE(Prefs::HasKey(Key(1)));
  EXPECT_EQ(Price(), "Owned");
  EXPECT_TRUE(Shown(screen->NextBtn));
  EXPECT_FALSE(Shown(screen->buyBTN));
  EXPECT_EQ(Cash(), "420");
  for (std::size_t i = 0; i < screen->players.size(); ++i) EXPECT_EQ(Shown(screen->players[i]), i == 0) << i;

  // The screen takes the menu's loading overlay down two seconds after it opens; here it is up
  // when the screen opens, as after the back of another screen.
  EXPECT_FALSE(Shown(screen->loading));
  screen->loading->SetActive(true);
  // Just past the two seconds, which have been running since the screen opened and not since the
  // overlay was switched on above.
  RunSeconds(2.05);
  EXPECT_FALSE(Shown(screen->loading));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, FreshScreenTest,
                         ::testing::Values(VehicleManager::kAmbulanceTag, VehicleManager::kHelicopterTag),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(VehicleScreenTest, BrowsingShowsOneModelWithItsPriceAndHidesTheButtonAtEachEnd) {
  Open(VehicleManager::kAmbulanceTag, {0, 1500, 3000, 8000});  // the four rescue vehicles
  ASSERT_EQ(screen->players.size(), 4u);
  // Base for the count at the end, where presses that cannot move any further are included: four
  // to the right and four to the left make 8.
  const int clicks = ScreenClicks();
  screen->Right();
  EXPECT_EQ(Price(), "1500");
  EXPECT_TRUE(Shown(screen->buyBTN));
  EXPECT_FALSE(Shown(screen->NextBtn));
  EXPECT_TRUE(Shown(screen->leftBTN));
  EXPECT_TRUE(Shown(screen->rightBTN));
  Browse(2);
  EXPECT_EQ(screen->currentPlayerIndex, 3);
  EXPECT_EQ(Price(), "8000");
  EXPECT_FALSE(Shown(screen->rightBTN));
  screen->Right();  // past the last: stays
  EXPECT_EQ(screen->currentPlayerIndex, 3);
  for (std::size_t i = 0; i < screen->players.size(); ++i) EXPECT_EQ(Shown(screen->players[i]), i == 3) << i;

  for (int i = 0; i < 3; ++i) screen->Left();
  EXPECT_EQ(screen->currentPlayerIndex, 0);
  EXPECT_FALSE(Shown(screen->leftBTN));
  EXPECT_TRUE(Shown(screen->rightBTN));
  EXPECT_EQ(Price(), "Owned");
  screen->Left();  // before the first: stays
  EXPECT_EQ(screen->currentPlayerIndex, 0);
  EXPECT_EQ(ScreenClicks(), clicks + 8) << "every press clicks";
}

// The balance and the price meet on the vehicle next to the free one; `bought` picks which set of
// expectations applies.
struct PurchaseCase {
  const char* name;
  int balance;
  int price;
  bool bought;
};

class PurchaseTest : public VehicleScreenTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(PurchaseTest, OnePressBuysWhenTheBalanceCoversThePrice) {
  const PurchaseCase& c = GetParam();
  Prefs::SetInt(keys::kTotalStars, c.balance);
  // The tested price goes to index 1, because index 0 is given to the player on opening and cannot
  // be bought.
  Open(VehicleManager::kAmbulanceTag, {0, c.price});
  screen->Right();
  const int clicks = ScreenClicks();
  screen->Buy_Character();
  EXPECT_EQ(ScreenClicks(), clicks + 1);
  if (c.bought) {
    EXPECT_EQ(Prefs::GetInt(Key(1), 0), 1);
    EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), c.balance - c.price);
    EXPECT_EQ(Cash(), std::to_string(c.balance - c.price));
    EXPECT_EQ(Price(), "Owned");
    EXPECT_TRUE(Shown(screen->NextBtn));
    EXPECT_EQ(Events("player-2-purchased"), 1);
    EXPECT_FALSE(Shown(screen->inSufficient_Cash_Dialogue));
  } else {
    // A refused purchase must leave everything as it was: no key, the full balance, the price
    // still shown and the buy button up.
    EXPECT_FALSE(Prefs::HasKey(Key(1)));
    EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), c.balance);
    EXPECT_EQ(Price(), std::to_string(c.price));
    EXPECT_TRUE(Shown(screen->buyBTN));
    EXPECT_EQ(Events("player-2-purchased"), 0);
  }
}

// The first two cases sit on either side of the limit: 3000 against 3000 buys and leaves 0, 2999
// is one short. Comparing balance and price alone would let the negative case through, since 100
// is more than -500, and would leave 600.
INSTANTIATE_TEST_SUITE_P(Cases, PurchaseTest,
                         ::testing::Values(PurchaseCase{"ExactlyTheBalance", 3000, 3000, true},
                                           PurchaseCase{"OneBelowThePrice", 2999, 3000, false},
                                           PurchaseCase{"Free", 0, 0, true},
                                           // A negative price would pay the player for buying.
                                           PurchaseCase{"NegativePrice", 100, -500, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleScreenTest, TooLittleCashOpensTheDialogueAndANegativePriceDoesNot) {
  Prefs::SetInt(keys::kTotalStars, 2999);
  Open(VehicleManager::kAmbulanceTag, {0, 3000, -500});
  screen->Right();
  screen->Buy_Character();
  EXPECT_TRUE(Shown(screen->inSufficient_Cash_Dialogue));
  // Closed by hand, so the check further down sees only what the negative price causes. The two
  // refusals differ: too little cash opens the dialogue, a negative price only logs.
  screen->inSufficient_Cash_Dialogue->SetActive(false);
  screen->Right();
  screen->Buy_Character();
  EXPECT_FALSE(Shown(screen->inSufficient_Cash_Dialogue));
  EXPECT_TRUE(LogHas("has a negative price (-500); purchase refused"));
}

TEST_F(VehicleScreenTest, BuyOnAnOwnedVehicleOnlyClicks) {
  Prefs::SetInt(keys::kTotalStars, 5000);
  Open();
  // The screen opens on vehicle 0, which is already owned, so no step to the side is needed first.
  const int clicks = ScreenClicks();
  screen->Buy_Character();
  EXPECT_EQ(ScreenClicks(), clicks + 1);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 5000);
  EXPECT_EQ(Events("player-1-purchased"), 0);
  EXPECT_FALSE(Shown(screen->inSufficient_Cash_Dialogue));
}

TEST_F(VehicleScreenTest, AVehicleWithoutAPriceCannotBeBoughtAndNothingBreaks) {
  Prefs::SetInt(keys::kTotalStars, 5000);
  // Built directly and not through Open, which can overwrite prices but cannot shorten the list.
  BuildMenu([this](engine::GameObject& canvas) {
    screen = &AddVehicleScreen(canvas, VehicleManager::kAmbulanceTag);
    // One price for several vehicles: index 1 lies past the end of the list, so the screen must
    // check the size before it reads. The price text then stays empty, and the 5000 in hand buys
    // nothing.
    screen->playersPrice = {0};
  });
  Frames(1);
  screen->Right();
  EXPECT_EQ(Price(), "");
  screen->Buy_Character();
  EXPECT_FALSE(Prefs::HasKey(Key(1)));
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 5000);
  EXPECT_TRUE(LogHas("Ambulance vehicle 1 has no price"));
}

struct GoOnCase {
  const char* tag;
  const char* textureKey;
  const char* otherTextureKey;
  bool ambulanceModeShown;
};

class GoOnTest : public VehicleScreenTest, public ::testing::WithParamInterface<GoOnCase> {};

TEST_P(GoOnTest, GoingOnWithVehicleTwoStoresItAndOpensTheLevelSelection) {
  const GoOnCase& c = GetParam();
  // Ownership is stored before the screen opens, so vehicle 2 can be used without a purchase.
  Prefs::SetInt(std::string(c.tag) + "2", 1);
  Open(c.tag);
  Browse(2);
  ASSERT_TRUE(Shown(screen->NextBtn));
  screen->Next_Level();
  // The stored number is the index from 0, while the event below calls the same vehicle
  // "player-3".
  EXPECT_EQ(Prefs::GetInt(keys::kSelectedPlayer, -1), 2);
  EXPECT_EQ(Prefs::GetInt(c.textureKey, -1), 2);
  // The texture choice of the other kind of vehicle must stay unwritten, or one screen would
  // change what the other has selected.
  EXPECT_FALSE(Prefs::HasKey(c.otherTextureKey));
  EXPECT_EQ(Events("player-3-selected"), 1);
  EXPECT_TRUE(Shown(screen->loading));
  EXPECT_TRUE(Shown(screen->levelSelection));
  EXPECT_EQ(Shown(screen->ambulanceMode), c.ambulanceModeShown);
  EXPECT_EQ(Shown(screen->heliCopterMode), !c.ambulanceModeShown);
  EXPECT_EQ(InterstitialsAt("ItemSelectNext"), 1);
  EXPECT_EQ(LogHas("Index: 2"), c.ambulanceModeShown);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, GoOnTest,
                         ::testing::Values(GoOnCase{VehicleManager::kAmbulanceTag, "Ambulance_Texture",
                                                    "Helicopter_Texture", true},
                                           GoOnCase{VehicleManager::kHelicopterTag, "Helicopter_Texture",
                                                    "Ambulance_Texture", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(VehicleScreenTest, GoingOnWithAVehicleNotOwnedOpensTheDialogueAndStoresNothing) {
  Open();
  screen->Right();
  // The next button is hidden for this vehicle, but the method is called directly, so the method
  // must check ownership itself.
  screen->Next_Level();
  EXPECT_TRUE(Shown(screen->inSufficient_Cash_Dialogue));
  EXPECT_FALSE(Prefs::HasKey(keys::kSelectedPlayer));
  EXPECT_FALSE(Prefs::HasKey(keys::kAmbulanceTexture));
  EXPECT_FALSE(Shown(screen->levelSelection));
  EXPECT_EQ(InterstitialsAt("ItemSelectNext"), 0);
}

TEST_F(VehicleScreenTest, TheSingleVideoPaysOnceWhenWatchedToTheEnd) {
  Prefs::SetInt(keys::kTotalStars, 250);
  Open();
  // Both dialogues are put up first, so the checks below can show that the payout closes them.
  screen->inSufficient_Cash_Dialogue->SetActive(true);
  screen->watch_Confirmation_Simple->SetActive(true);
  const int clicks = ScreenClicks();
  screen->Show_One_Rewarded_Video();
  EXPECT_EQ(ScreenClicks(), clicks + 1);
  EXPECT_EQ(RewardedAt("MainMenuRewarded"), 1);
  Frames(30);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 250) << "nothing until the video ends";

  WatchVideo();
  // The same reward reported again; a second payout would leave 450.
  WatchVideo();
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 350);
  EXPECT_EQ(screen->rewardedCash->text, "100 Cash");
  EXPECT_TRUE(Shown(screen->awardedDialogue));
  EXPECT_FALSE(Shown(screen->watch_Confirmation_Simple));
  EXPECT_FALSE(Shown(screen->inSufficient_Cash_Dialogue));
  // This line comes with the start of the count-up, which the single video uses; a bundle payout
  // sets the text at once.
  EXPECT_TRUE(LogHas("Cash!!!: 350"));
  // The dialogue must still be up after 2.4 s and be gone after 2.55 s.
  RunSeconds(2.4);
  EXPECT_TRUE(Shown(screen->awardedDialogue));
  RunSeconds(0.15);
  EXPECT_FALSE(Shown(screen->awardedDialogue));
}

// `videos` is the number of watched videos that completes the bundle, and `pays` is the cash added
// at that point.
struct BundleCase {
  int bundle;
  int videos;
  int pays;
};

class BundleTest : public VehicleScreenTest, public ::testing::WithParamInterface<BundleCase> {};

TEST_P(BundleTest, ABundlePaysWhenItsVideoCountIsReachedAndStartsAgain) {
  const BundleCase& c = GetParam();
  Prefs::SetInt(keys::kTotalStars, 40);
  Open();
  const std::string counter = keys::AniVideoKey(c.bundle);
  // Watches all videos but the last. For bundle 3 the counter goes from 1 to 5 with the balance
  // still at 40; the sixth video then pays 5000, which makes 5040.
  for (int v = 1; v < c.videos; ++v) {
    WatchBundleVideo(c.bundle);
    EXPECT_EQ(Prefs::GetInt(counter), v);
  }
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 40);
  EXPECT_FALSE(Shown(screen->awardedDialogue));

  WatchBundleVideo(c.bundle);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 40 + c.pays);
  // The default of -1 tells a counter stored as 0 from one that was removed.
  EXPECT_EQ(Prefs::GetInt(counter, -1), 0);
  EXPECT_EQ(screen->rewardedCash->text, std::to_string(c.pays) + " Cash");
  EXPECT_EQ(Cash(), std::to_string(40 + c.pays)) << "the text jumps, no count-up";
  EXPECT_EQ(RewardedAt("RewardedLocation1"), c.videos);
  EXPECT_TRUE(Shown(screen->awardedDialogue));
  // A bundle's dialogue stays longer than the single video's: still up at 2.9 s, gone at 3.05 s.
  RunSeconds(2.9);
  EXPECT_TRUE(Shown(screen->awardedDialogue));
  RunSeconds(0.15);
  EXPECT_FALSE(Shown(screen->awardedDialogue));
}

INSTANTIATE_TEST_SUITE_P(AllBundles, BundleTest,
                         ::testing::Values(BundleCase{1, 2, 500}, BundleCase{2, 4, 1000}, BundleCase{3, 6, 5000}),
                         [](const auto& info) { return "Bundle" + std::to_string(info.param.bundle); });

TEST_F(VehicleScreenTest, BundleCountsAreKeptPerBundleAndAnUnknownBundleOnlyCounts) {
  Open();
  // Watched in mixed order, so a counter shared between bundles would show up as 3 instead of 1
  // and 2.
  WatchBundleVideo(2);
  WatchBundleVideo(1);
  WatchBundleVideo(2);
  EXPECT_EQ(Prefs::GetInt(keys::AniVideoKey(1)), 1);
  EXPECT_EQ(Prefs::GetInt(keys::AniVideoKey(2)), 2);
  // Bundle 5 has no payout. Eight videos go beyond the six of the largest bundle, so passing one
  // of the known limits must not pay either.
  for (int i = 0; i < 8; ++i) WatchBundleVideo(5);
  EXPECT_EQ(Prefs::GetInt(keys::AniVideoKey(5)), 8);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 0);

  // A bundle video that was asked for but not watched to the end counts nothing.
  screen->Set_Rewarded_Video_Num(1);
  // The video is asked for but never reported as watched, so the counter must keep its 1.
  screen->Show_More_Rewarded_Video();
  Frames(10);
  EXPECT_EQ(Prefs::GetInt(keys::AniVideoKey(1)), 1);
}

// A screen starts with bundle 1 chosen: a video watched before any choice is not lost on a
// bundle that does not exist, and no key outside the stored-progress table is written.
TEST_F(VehicleScreenTest, WatchingBeforeChoosingABundleCountsTowardsBundleOne) {
  Open();
  EXPECT_EQ(screen->rewarded_Video_Num, 1);
  screen->Show_More_Rewarded_Video();
  WatchVideo();
  EXPECT_EQ(Prefs::GetInt(keys::AniVideoKey(1)), 1);
  EXPECT_FALSE(Prefs::HasKey(keys::AniVideoKey(0)));
}

TEST_F(VehicleScreenTest, AScreenThatOpensAgainShowsTheBalanceOfNow) {
  Prefs::SetInt(keys::kTotalStars, 120);
  Open();
  EXPECT_EQ(Cash(), "120");
  screen->gameObject().SetActive(false);
  Prefs::SetInt(keys::kTotalStars, 300);  // a purchase or a payout elsewhere
  screen->gameObject().SetActive(true);
  // No frame runs after the screen is switched on again, so the text must be refreshed by the
  // activation itself.
  EXPECT_EQ(Cash(), "300");
}

TEST_F(VehicleScreenTest, ABundleCountStoredAtTheTopOfTheRangePaysInsteadOfWrapping) {
  Prefs::SetInt(keys::kTotalStars, 40);
  // One more video would overflow the int, so the counter must be limited before it is raised.
  // Bundle 1 is far past its two videos and pays 500, which makes 540, then starts again at 0.
  Prefs::SetInt(keys::AniVideoKey(1), std::numeric_limits<int>::max());
  Prefs::SetInt(keys::AniVideoKey(5), std::numeric_limits<int>::max());
  Open();
  WatchBundleVideo(1);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 540);
  EXPECT_EQ(Prefs::GetInt(keys::AniVideoKey(1), -1), 0);
  WatchBundleVideo(5);
  // This bundle never pays and so never starts again; its counter has to stay at the maximum.
  EXPECT_EQ(Prefs::GetInt(keys::AniVideoKey(5)), std::numeric_limits<int>::max());
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 540);
}

TEST_F(VehicleScreenTest, TheFreeGiftPaysOnceAlsoAfterARestart) {
  Prefs::SetInt(keys::kTotalStars, 10);
  Open();
  screen->FreeCash();
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 510);
  EXPECT_EQ(screen->rewardedCash->text, "500 Cash");
  EXPECT_EQ(Cash(), "510");
  // The flag that blocks a second gift; it is stored, so it can outlast the screen that set it.
  EXPECT_EQ(Prefs::GetInt(keys::kOneTime), 1);
  EXPECT_TRUE(Shown(screen->awardedDialogue));
  RunSeconds(3.05);
  EXPECT_FALSE(Shown(screen->awardedDialogue));
  screen->FreeCash();
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 510);

  // Reopening the store and loading the scene again act as a restart: the refusal must now rest on
  // the stored flag and not on anything the old screen remembered.
  ReopenStore();
  engine.LoadSceneNow("MainMenu");
  Frames(1);
  // The earlier pointer belongs to the scene just replaced, so the new screen has to be looked up
  // before it is used.
  screen = engine.FindObjectOfType<VehicleManager>();
  ASSERT_NE(screen, nullptr);
  screen->FreeCash();
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 510);
  EXPECT_FALSE(Shown(screen->awardedDialogue));
}

TEST_F(VehicleScreenTest, BackRemovesTheMenuObjectAndReloadsTheMainMenu) {
  Open();
  // Moves away from the first vehicle, so that index 0 after the reload can only belong to a new
  // screen.
  screen->Right();
  screen->BackButton();
  // Checked before any frame runs, while the old screen still exists; after the frames below
  // `screen` must not be used.
  EXPECT_TRUE(Shown(screen->loading));
  Frames(2);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  auto* fresh = engine.FindObjectOfType<VehicleManager>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->currentPlayerIndex, 0) << "a new screen starts at the first vehicle";
}

TEST_F(VehicleScreenTest, AScreenFirstShownUnderASlowedClockRunsAtNormalSpeed) {
  engine::Time::SetTimeScale(0.01f);
  Open();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(VehicleScreenTest, WithoutItsSceneObjectsEveryStepWarnsAndGoesOn) {
  BuildMenu([](engine::GameObject& canvas) {
    // Only the tag is set, because the ownership keys are built from it; every other field keeps
    // its default.
    canvas.CreateChild("bare").AddComponent<VehicleManager>().playerTag = VehicleManager::kAmbulanceTag;
  });
  Frames(1);
  auto* bare = engine.FindObjectOfType<VehicleManager>();
  ASSERT_NE(bare, nullptr);
  bare->Right();
  bare->Left();
  bare->Buy_Character();
  bare->Next_Level();
  bare->FreeCash();
  bare->Show_One_Rewarded_Video();
  WatchVideo();
  // Both helpers have to accept a null object.
  bare->Enable_GameObject(nullptr);
  bare->Disable_GameObject(nullptr);
  // Long enough for the delayed closing of both the gift's and the video's dialogue to run without
  // a dialogue.
  RunSeconds(3.5);
  EXPECT_TRUE(LogHas("VehicleManager: players is not set; skipped"));
  EXPECT_TRUE(LogHas("VehicleManager: NextBtn is not set; skipped"));
  // The gift pays 500 and the video 100; neither needs a scene object, and the failed purchase
  // takes nothing.
  EXPECT_EQ(Prefs::GetInt(keys::kTotalStars), 600);
}

}  // namespace
}  // namespace rescue::testing
