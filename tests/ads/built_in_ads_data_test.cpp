// The built-in mediation document: a fresh install without a server shows test ads from all
// three networks at every place the game asks, and pays its rewarded videos once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/kavo_ads_manager.h"
#include "sdks/ad_stage.h"
#include "sdks/native_popup.h"
#include "tests/ads/ads_fixture.h"

namespace {

using namespace kavo;
using P = PlaceholderName;
using N = AdNetworkName;
using BuiltInTest = rescue::testing::AdsTest;

// The result points into the list that was passed in and is valid as long as that list is
// unchanged. A missing placeholder gives nullptr, which differs from one that is present with no
// networks.
const std::vector<N>* ListOf(const std::vector<PlaceHolder>& list, P name) {
  for (const PlaceHolder& p : list)
    if (p._placeholderName == name) return &p._adNetworkName;
  return nullptr;
}

TEST_F(BuiltInTest, OfflineTheBuiltInCopyTurnsTestAdsOnEverywhereTheGameAsks) {
  KavoAdsManager& m = StartRoot();  // offline: the built-in copy
  EXPECT_EQ(m.documentSource(), MediationSource::BuiltIn);
  EXPECT_TRUE(m._AllEnabled);
  EXPECT_TRUE(m._TestMode);
  // Stops here if there are no records, since the loops below dereference the optional.
  ASSERT_TRUE(m._kavoAdType.has_value());
  for (P p : {P::MainMenuPlay, P::ItemSelectNext, P::GamePlayComplete, P::GamePlayFail, P::SettingsBtn, P::PauseBtn, P::Location1}) {
    const auto* list = ListOf(m._kavoAdType->_kavoInterstitialMediation._placeHolder, p);
    ASSERT_NE(list, nullptr) << ToString(p);
    // Asks for presence in any order, while the rewarded loop below compares the whole list and so
    // fixes the order too.
    for (N n : {N::ADMOB, N::PLINTH, N::IRONSOURCE})
      EXPECT_NE(std::find(list->begin(), list->end(), n), list->end()) << ToString(p) << " " << ToString(n);
  }
  for (P p : {P::MainMenuRewarded, P::LvlSelectionRewarded, P::RewardedLocation1, P::RewardedLocation2}) {
    const auto* list = ListOf(m._kavoAdType->_kavoRewardedMediation._placeHolder, p);
    ASSERT_NE(list, nullptr) << ToString(p);
    EXPECT_EQ(*list, (std::vector<N>{N::ADMOB, N::PLINTH, N::IRONSOURCE})) << "every rewarded network has an adapter";
  }
  EXPECT_EQ(m._kavoAdNetworkIDS._admobRewardedID, "ca-app-pub-3940256099942544/5224354917") << "AdMob's sample ids";
}

TEST_F(BuiltInTest, AFreshInstallsRewardedVideoPaysOnceAndASkipPaysNothing) {
  KavoAdsManager& m = StartRoot();
  RunSeconds(sdks::AdStage::kLoadSeconds + kFrame);
  int paid = 0;
  // Adds 100 for a completed video and 0 for any other state, so a skip leaves the sum alone even
  // if the callback is called for it.
  auto pay = [&](std::string adState, std::string) { paid += adState == KavoAdsManager::kRewardComplete ? 100 : 0; };
  m.ShowRewardedVideo(P::MainMenuRewarded, pay);
  // Beyond the video's length this leaves time for the next ad to be requested and loaded, which
  // the second show needs.
  RunSeconds(sdks::AdStage::kRewardedSeconds + 2.0);
  EXPECT_EQ(paid, 100);

  for (sdks::AdNetwork n : sdks::kStandInNetworks) sdks::AdStage::SetEnd(n, sdks::AdEnd::Skip);
  m.ShowRewardedVideo(P::MainMenuRewarded, pay);
  RunSeconds(sdks::AdStage::kRewardedSeconds + 2.0);
  EXPECT_EQ(paid, 100);
}

TEST_F(BuiltInTest, WithoutFillAnywhereThePlayerIsTold) {
  // Fill is switched off before the root starts, because the manager asks for its ads during
  // start-up.
  for (sdks::AdNetwork n : sdks::kStandInNetworks) sdks::AdStage::SetFill(n, false);
  KavoAdsManager& m = StartRoot();
  RunSeconds(sdks::AdStage::kLoadSeconds + kFrame);
  sdks::NativePopup::Mark();
  m.ShowRewardedVideo(P::MainMenuRewarded, {});
  // Compares the whole list, so a second alert for the same request would fail too.
  EXPECT_EQ(sdks::NativePopup::AlertsSinceMark(), std::vector<std::string>{"Rewarded video not available, Try again later."});
}

}  // namespace
