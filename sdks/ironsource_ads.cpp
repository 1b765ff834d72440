/*
 * Plays the part of the ironSource agent: one shared object whose flags say what is loading, ready
 * or hidden. A load sets its flag, waits in the delivery queue, then asks the ad stage whether the
 * network fills and raises the result on the static events. Shows hand the ad stage a set of
 * callbacks that raise the matching events. init has to come first, since loads before it return
 * without any event. Banners and interstitials load on request, while rewarded video keeps itself
 * loaded.
 */
#include "sdks/ironsource_ads.h"

#include <utility>

#include "sdks/frame_delivery.h"

namespace sdks::ironsource {

struct IronSourceDetail {
  static IronSource& A() { return IronSource::Agent(); }

  // Called from init, when fill returns and after a show ends or fails. The guard makes extra
  // calls harmless: one load runs at a time, and none starts while an ad is waiting to be shown.
  static void LoadRewarded() {
    IronSource& a = A();
    if (!a.initialized_ || a.rewardedLoading_ || a.rewardedAvailable_) return;
    a.rewardedLoading_ = true;
    detail::DeliverAfter(AdStage::kLoadSeconds, [] {
      IronSource& a = A();
      a.rewardedLoading_ = false;
      // Without fill the SDK tries again by itself once the network has ads again.
      if (!AdStage::fill(AdNetwork::IRONSOURCE)) return;
      a.rewardedAvailable_ = true;
      IronSourceEvents::onRewardedVideoAvailabilityChangedEvent.Raise(true);
    });
  }

  static void WatchFill() {
    // Outlives IronSource::Reset, so repeated init calls register a single listener. After a Reset
    // that listener does nothing until init runs again.
    static bool watching = false;
    if (watching) return;
    watching = true;
    AdStage::OnFillChanged([](AdNetwork network, bool fills) {
      if (network == AdNetwork::IRONSOURCE && fills) LoadRewarded();
    });
  }

  // Brings the stage in line with the banner flags; callers change a flag first, then call this.
  // Any position other than TOP lands at the bottom.
  static void RefreshBanner() {
    IronSource& a = A();
    if (a.bannerLoaded_ && !a.bannerHidden_) {
      const BannerPlace place = a.bannerPosition_ == IronSourceBannerPosition::TOP ? BannerPlace::Top : BannerPlace::Bottom;
      AdStage::ShowBanner(AdNetwork::IRONSOURCE, place, BannerSizeClass::Banner);
    } else {
      AdStage::HideBanner(AdNetwork::IRONSOURCE);
    }
  }
};

namespace {
constexpr int kNoFillCode = 509;
IronSourceError NoFill() { return IronSourceError{kNoFillCode, "No ads to show"}; }
}  // namespace

IronSource& IronSource::Agent() {
  static IronSource agent;
  return agent;
}

void IronSource::init(std::string appKey) {
  initialized_ = true;
  appKey_ = std::move(appKey);
  IronSourceDetail::WatchFill();
  IronSourceDetail::LoadRewarded();
}

// The size is ignored. A call during a load is dropped along with its position: TOP followed at
// once by a second call with BOTTOM still shows at the top.
void IronSource::loadBanner(IronSourceBannerSize, IronSourceBannerPosition position) {
  if (!initialized_ || bannerLoading_) return;
  bannerLoading_ = true;
  bannerPosition_ = position;
  detail::DeliverAfter(AdStage::kLoadSeconds, [] {
    IronSource& a = Agent();
    // Cleared before the events are raised, so a handler can ask for the next load straight away.
    a.bannerLoading_ = false;
    if (AdStage::fill(AdNetwork::IRONSOURCE)) {
      a.bannerLoaded_ = true;
      IronSourceDetail::RefreshBanner();
      IronSourceEvents::onBannerAdLoadedEvent.Raise();
    } else {
      IronSourceEvents::onBannerAdLoadFailedEvent.Raise(NoFill());
    }
  });
}

void IronSource::hideBanner() {
  bannerHidden_ = true;
  IronSourceDetail::RefreshBanner();
}

void IronSource::displayBanner() {
  bannerHidden_ = false;
  IronSourceDetail::RefreshBanner();
}

// The hidden flag is kept, so a banner hidden before this stays off screen after the next load
// until displayBanner is called.
void IronSource::destroyBanner() {
  bannerLoaded_ = false;
  IronSourceDetail::RefreshBanner();
}

void IronSource::loadInterstitial() {
  // A ready ad does not block another load, and if that load gets no fill the ready ad remains
  // usable.
  if (!initialized_ || interstitialLoading_) return;
  interstitialLoading_ = true;
  detail::DeliverAfter(AdStage::kLoadSeconds, [] {
    IronSource& a = Agent();
    a.interstitialLoading_ = false;
    if (AdStage::fill(AdNetwork::IRONSOURCE)) {
      a.interstitialReady_ = true;
      IronSourceEvents::onInterstitialAdReadyEvent.Raise();
    } else {
      IronSourceEvents::onInterstitialAdLoadFailedEvent.Raise(NoFill());
    }
  });
}

void IronSource::showInterstitial() {
  if (!interstitialReady_) {
    detail::DeliverNextFrame([] {
      IronSourceEvents::onInterstitialAdShowFailedEvent.Raise(IronSourceError{520, "Interstitial not ready"});
    });
    return;
  }
  // One load pays for one show; a second call without a new load ends in error 520.
  interstitialReady_ = false;
  AdStage::Presentation p;
  p.opened = [] { IronSourceEvents::onInterstitialAdOpenedEvent.Raise(); };
  p.closed = [](AdOutcome) { IronSourceEvents::onInterstitialAdClosedEvent.Raise(); };
  p.failedToShow = [](std::string message) {
    IronSourceEvents::onInterstitialAdShowFailedEvent.Raise(IronSourceError{520, std::move(message)});
  };
  AdStage::Present(AdNetwork::IRONSOURCE, AdKind::Interstitial, "DefaultInterstitial", std::move(p));
}

void IronSource::showRewardedVideo() {
  if (!rewardedAvailable_) {
    detail::DeliverNextFrame([] {
      IronSourceEvents::onRewardedVideoAdShowFailedEvent.Raise(IronSourceError{520, "Rewarded video not available"});
    });
    return;
  }
  // Dropped before the event, so a handler that calls showRewardedVideo again takes the failure
  // path instead of presenting twice. LoadRewarded also needs it false to fetch the next ad.
  rewardedAvailable_ = false;
  IronSourceEvents::onRewardedVideoAvailabilityChangedEvent.Raise(false);
  AdStage::Presentation p;
  p.opened = [] { IronSourceEvents::onRewardedVideoAdOpenedEvent.Raise(); };
  p.rewardEarned = [] { IronSourceEvents::onRewardedVideoAdRewardedEvent.Raise(IronSourcePlacement{}); };
  // The outcome is not needed here because the reward has its own callback. Closing and failing to
  // show both start the next load, after their event has been raised.
  p.closed = [](AdOutcome) {
    IronSourceEvents::onRewardedVideoAdClosedEvent.Raise();
    IronSourceDetail::LoadRewarded();
  };
  p.failedToShow = [](std::string message) {
    IronSourceEvents::onRewardedVideoAdShowFailedEvent.Raise(IronSourceError{520, std::move(message)});
    IronSourceDetail::LoadRewarded();
  };
  AdStage::Present(AdNetwork::IRONSOURCE, AdKind::Rewarded, "DefaultRewardedVideo", std::move(p));
}

// Subscribers live in the static events and are kept; Clear drops those.
void IronSource::Reset() { *this = IronSource{}; }

void IronSourceEvents::Clear() {
  onBannerAdLoadedEvent.Clear();
  onBannerAdLoadFailedEvent.Clear();
  onInterstitialAdReadyEvent.Clear();
  onInterstitialAdLoadFailedEvent.Clear();
  onInterstitialAdOpenedEvent.Clear();
  onInterstitialAdClosedEvent.Clear();
  onInterstitialAdShowFailedEvent.Clear();
  onRewardedVideoAvailabilityChangedEvent.Clear();
  onRewardedVideoAdOpenedEvent.Clear();
  onRewardedVideoAdRewardedEvent.Clear();
  onRewardedVideoAdShowFailedEvent.Clear();
  onRewardedVideoAdClosedEvent.Clear();
}

}  // namespace sdks::ironsource
