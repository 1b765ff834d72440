/*
 * Turns AdMob-style calls into AdStage calls, and the stage's callbacks into the ad objects'
 * events. Loads finish later through CompleteLoadLater; full-screen ads then go up through
 * Present, while banners change their flags and let Refresh bring the stage into line. LoadAd and
 * Show use shared_from_this, so the ads must be owned by a shared_ptr, and a pending callback
 * keeps its ad alive.
 */
#include "sdks/admob_ads.h"

#include <utility>

#include "sdks/frame_delivery.h"

namespace sdks::admob {

namespace {

struct MobileAdsState {
  bool initialized = false;
  std::string appId;
};
MobileAdsState& M() {
  static MobileAdsState s;
  return s;
}

constexpr const char* kNoFill = "No fill";
constexpr const char* kNotReady = "The ad is not ready to be shown";

// Completes a load after the stage's load time: `onFill` or `onNoFill`, as the stage says at
// that moment. `keep` holds the ad alive until then.
template <typename Ad, typename Fill, typename NoFill>
void CompleteLoadLater(std::shared_ptr<Ad> keep, Fill onFill, NoFill onNoFill) {
  detail::DeliverAfter(AdStage::kLoadSeconds, [keep = std::move(keep), onFill, onNoFill] {
    if (AdStage::fill(AdNetwork::ADMOB)) {
      onFill(*keep);
    } else {
      onNoFill(*keep);
    }
  });
}

}  // namespace

void MobileAds::Initialize(std::string appId) {
  M().initialized = true;
  M().appId = std::move(appId);
}
bool MobileAds::initialized() { return M().initialized; }
const std::string& MobileAds::appId() { return M().appId; }
void MobileAds::Reset() { M() = MobileAdsState{}; }

BannerPlace ToStagePlace(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return BannerPlace::Top;
    case AdPosition::Bottom: return BannerPlace::Bottom;
    case AdPosition::TopLeft: return BannerPlace::TopLeft;
    case AdPosition::TopRight: return BannerPlace::TopRight;
    case AdPosition::BottomLeft: return BannerPlace::BottomLeft;
    case AdPosition::BottomRight: return BannerPlace::BottomRight;
    case AdPosition::Center: return BannerPlace::Center;
  }
  return BannerPlace::Top;
}

BannerSizeClass ToStageSize(AdSize size) {
  switch (size) {
    case AdSize::Banner: return BannerSizeClass::Banner;
    case AdSize::MediumRectangle: return BannerSizeClass::MediumRectangle;
    case AdSize::IABBanner: return BannerSizeClass::IABBanner;
    case AdSize::Leaderboard: return BannerSizeClass::Leaderboard;
    case AdSize::SmartBanner: return BannerSizeClass::SmartBanner;
  }
  return BannerSizeClass::Banner;
}

// ---------------------------------------------------------------- banner

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

// The stage has one banner slot for the whole network, so a view that is not showing must leave it
// alone here: another view may hold it.
BannerView::~BannerView() {
  if (visible()) AdStage::HideBanner(AdNetwork::ADMOB);
}

void BannerView::LoadAd(AdRequest) {
  if (destroyed_ || loading_) return;
  loading_ = true;
  CompleteLoadLater(
      shared_from_this(),
      [](BannerView& b) {
        // Cleared before the events are raised, so a handler can start another load at once.
        b.loading_ = false;
        // Destroyed while the load was pending: neither the stage nor the subscribers hear of it.
        if (b.destroyed_) return;
        b.loaded_ = true;
        // Done before the event, so OnAdLoaded handlers find the stage already up to date.
        b.Refresh();
        b.OnAdLoaded.Raise();
      },
      [](BannerView& b) {
        // loaded_ is left as it was, so a failed reload does not undo an earlier successful load.
        b.loading_ = false;
        if (!b.destroyed_) b.OnAdFailedToLoad.Raise(AdErrorEventArgs{kNoFill});
      });
}

void BannerView::Show() {
  hidden_ = false;
  Refresh();
}

void BannerView::Hide() {
  hidden_ = true;
  Refresh();
}

void BannerView::Destroy() {
  destroyed_ = true;
  Refresh();
}

void BannerView::Refresh() {
  if (visible()) {
    // Repeating this for a banner already on screen is not counted as a new showing.
    AdStage::ShowBanner(AdNetwork::ADMOB, ToStagePlace(position_), ToStageSize(size_));
  } else {
    AdStage::HideBanner(AdNetwork::ADMOB);
  }
}

// ---------------------------------------------------------------- interstitial and rewarded

void FullScreenAd::LoadAd(AdRequest) {
  if (loading_) return;
  loading_ = true;
  CompleteLoadLater(
      shared_from_this(),
      [](FullScreenAd& ad) {
        ad.loading_ = false;
        ad.loaded_ = true;
        ad.OnAdLoaded.Raise();
      },
      [](FullScreenAd& ad) {
        ad.loading_ = false;
        ad.OnAdFailedToLoad.Raise(AdErrorEventArgs{kNoFill});
      });
}

void FullScreenAd::Show() {
  auto self = shared_from_this();
  if (!loaded_) {
    detail::DeliverNextFrame([self] { self->OnAdFailedToShow.Raise(AdErrorEventArgs{kNotReady}); });
    return;
  }
  // Used up before Present, so a show that fails also spends the load, and another LoadAd is
  // needed before the next try.
  loaded_ = false;
  AdStage::Presentation p;
  p.opened = [self] { self->OnAdOpening.Raise(); };
  // The outcome is dropped: finished and skipped raise the same event, and a reward is reported
  // through OnUserEarnedReward alone.
  p.closed = [self](AdOutcome) { self->OnAdClosed.Raise(); };
  p.failedToShow = [self](std::string message) { self->OnAdFailedToShow.Raise(AdErrorEventArgs{std::move(message)}); };
  // Has to come before `p` is moved into Present, since this is where a rewarded ad adds its
  // reward callback.
  AddToPresentation(p);
  AdStage::Present(AdNetwork::ADMOB, kind_, adUnitId_, std::move(p));
}

void RewardedAd::AddToPresentation(AdStage::Presentation& p) {
  // shared_from_this yields the base type, which has to be cast down to reach OnUserEarnedReward.
  auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
  p.rewardEarned = [self] { self->OnUserEarnedReward.Raise(Reward{kRewardType, kRewardAmount}); };
}

}  // namespace sdks::admob
