/*
 * Drives IronSource through its single agent and its shared events. Start-up initialises the
 * agent, then each ad kind subscribes its handlers before it relies on them, and banner and
 * interstitial ask for a first load. Each subscription step also stores a closure that undoes it,
 * which Shutdown runs. The events belong to the SDK and not to one ad object, so a flag set by
 * ShowISRewarded decides whether a reward event belongs to a show made here.
 */
#include "ads/networks/iron_source_network.h"

#include <string>

#include "ads/networks/adapter_steps.h"
#include "sdks/ironsource_ads.h"

namespace kavo {

namespace {

using sdks::ironsource::IronSourceEvents;

// Ready state is read from the agent at each call and not cached in the adapter.
sdks::ironsource::IronSource& IS() { return sdks::ironsource::IronSource::Agent(); }

// IronSource places its banner only at the top or the bottom.
sdks::ironsource::IronSourceBannerPosition TopOrBottom(BannerPosition position) {
  using sdks::ironsource::IronSourceBannerPosition;
  // The three top positions, corners included, map to TOP; every other value falls to BOTTOM, so
  // TopLeft becomes TOP and loses its side.
  switch (position) {
    case BannerPosition::Top:
    case BannerPosition::TopLeft:
    case BannerPosition::TopRight: return IronSourceBannerPosition::TOP;
    default: return IronSourceBannerPosition::BOTTOM;
  }
}

}  // namespace

void IronSourceNetwork::Load(AdKind kind) {
  if (kind == AdKind::Interstitial)
    RequestISInterstitial();
  else
    RequestISRewarded();
}

bool IronSourceNetwork::Show(AdKind kind) { return kind == AdKind::Interstitial ? ShowISInterstitial() : ShowISRewarded(); }

bool IronSourceNetwork::Ready(AdKind kind) const {
  return kind == AdKind::Interstitial ? IS().isInterstitialReady() : IS().isRewardedVideoAvailable();
}

// Hidden and displayed even when no IronSource banner was ever asked for.
void IronSourceNetwork::HideBannerForHouseAd() { IS().hideBanner(); }
void IronSourceNetwork::ShowBannerAfterHouseAd() { IS().displayBanner(); }

void IronSourceNetwork::Shutdown() {
  // Each closure removes the handlers of one start-up step. Clearing the list afterwards makes a
  // second Shutdown do nothing.
  for (auto& unsubscribe : unsubscribers_) unsubscribe();
  unsubscribers_.clear();
}

// ---------------------------------------------------------------- start-up

void IronSourceNetwork::IntializeIronSource() {
  if (!host_.ShouldProceedForAds()) return;
  const auto& key = host_.networkIds()._ISAPPID;
  // An empty id stops all three kinds here, because they share this one app id.
  if (NoId(key)) {
    host_.Trace("Iron Source App Id empty");
    return;
  }
  // The agent is initialised before the steps below ask it for ads. The banner step may return
  // early without holding back interstitial and rewarded.
  IS().init(*key);
  IntializeISBanner();
  IntializeISInterstitial();
  IntializeISRewarded();
}

void IronSourceNetwork::IntializeISBanner() {
  const KavoBannerMediation banner = host_.bannerRecord();
  // With ADMOB first and IRONSOURCE second no banner is loaded and no banner events are
  // subscribed.
  if (!LedBy(banner, AdNetworkName::IRONSOURCE)) {
    host_.Trace("Iron Source Banner ad not at No.1 in list");
    return;
  }
  engine::Ref<engine::Object> guard = host_.lifeGuard();
  // Subscribe returns a token that the closure below needs for removing this handler. The guard is
  // tested before `this` is touched, in case an event arrives after the manager has gone.
  auto loaded = IronSourceEvents::onBannerAdLoadedEvent.Subscribe([guard, this] {
    if (guard) IronSourceEvents_onBannerAdLoadedEvent();
  });
  auto failed = IronSourceEvents::onBannerAdLoadFailedEvent.Subscribe([guard, this](sdks::ironsource::IronSourceError e) {
    if (guard) IronSourceEvents_onBannerAdLoadFailedEvent(e.getDescription());
  });
  unsubscribers_.push_back([loaded, failed] {
    IronSourceEvents::onBannerAdLoadedEvent.Unsubscribe(loaded);
    IronSourceEvents::onBannerAdLoadFailedEvent.Unsubscribe(failed);
  });
  // Set only past the early return above, so a list led by another network does not count as a
  // request.
  bannerRequested_ = true;
  // The size is always the standard banner; only the position comes from the configuration.
  IS().loadBanner(sdks::ironsource::IronSourceBannerSize::BANNER, TopOrBottom(banner._position));
}

void IronSourceNetwork::IntializeISInterstitial() {
  engine::Ref<engine::Object> guard = host_.lifeGuard();
  auto ready = IronSourceEvents::onInterstitialAdReadyEvent.Subscribe([guard, this] {
    if (guard) IronSourceEvents_onInterstitialAdReadyEvent();
  });
  auto failed = IronSourceEvents::onInterstitialAdLoadFailedEvent.Subscribe([guard, this](sdks::ironsource::IronSourceError e) {
    if (guard) IronSourceEvents_onInterstitialAdLoadFailedEvent(e.getDescription());
  });
  unsubscribers_.push_back([ready, failed] {
    IronSourceEvents::onInterstitialAdReadyEvent.Unsubscribe(ready);
    IronSourceEvents::onInterstitialAdLoadFailedEvent.Unsubscribe(failed);
  });
  // Requested after subscribing, so a result reported during the call still reaches the handlers.
  IS().loadInterstitial();
}

void IronSourceNetwork::IntializeISRewarded() {
  engine::Ref<engine::Object> guard = host_.lifeGuard();
  // Rewarded videos have no load call in this adapter; this event reports when one becomes
  // available or stops being so.
  auto availability = IronSourceEvents::onRewardedVideoAvailabilityChangedEvent.Subscribe([guard, this](bool available) {
    if (guard) IronSourceEvents_onRewardedVideoAvailabilityChangedEvent(available);
  });
  // The placement is dropped, since the reward goes to the host's stored callback whichever
  // placement earned it.
  auto rewarded = IronSourceEvents::onRewardedVideoAdRewardedEvent.Subscribe([guard, this](sdks::ironsource::IronSourcePlacement) {
    if (guard) IronSourceEvents_onRewardedVideoAdRewardedEvent();
  });
  auto failed = IronSourceEvents::onRewardedVideoAdShowFailedEvent.Subscribe([guard, this](sdks::ironsource::IronSourceError e) {
    if (guard) IronSourceEvents_onRewardedVideoAdShowFailedEvent(e.getDescription());
  });
  // The tokens are captured by value because the closure runs long after this function has
  // returned.
  unsubscribers_.push_back([availability, rewarded, failed] {
    IronSourceEvents::onRewardedVideoAvailabilityChangedEvent.Unsubscribe(availability);
    IronSourceEvents::onRewardedVideoAdRewardedEvent.Unsubscribe(rewarded);
    IronSourceEvents::onRewardedVideoAdShowFailedEvent.Unsubscribe(failed);
  });
}

// ---------------------------------------------------------------- loads and shows

void IronSourceNetwork::RequestISInterstitial() { IS().loadInterstitial(); }

// When nothing is ready, a load is requested for a later attempt and false tells the caller that
// no ad went on screen.
bool IronSourceNetwork::ShowISInterstitial() {
  if (IS().isInterstitialReady()) {
    IS().showInterstitial();
    return true;
  }
  host_.Trace("Iron source Interstitial Ad Not Ready. Requesting again ...");
  IS().loadInterstitial();
  return false;
}

// Load for rewarded ends here and does nothing, as availability is followed through the event
// subscribed at start-up.
void IronSourceNetwork::RequestISRewarded() {}

bool IronSourceNetwork::ShowISRewarded() {
  if (IS().isRewardedVideoAvailable()) {
    // Opened before the show call, so a reward or failure event raised during that call already
    // finds the flag set.
    rewardedShowOpen_ = true;
    IS().showRewardedVideo();
    return true;
  }
  host_.Trace("Iron Spurce Rewarded Not available. Requesting again....");
  return false;
}

// ---------------------------------------------------------------- handlers

void IronSourceNetwork::IronSourceEvents_onBannerAdLoadedEvent() { host_.Trace("iron Source: BannerAdLoadedEvent"); }

void IronSourceNetwork::IronSourceEvents_onBannerAdLoadFailedEvent(const std::string& description) {
  host_.Trace("iron Source: BannerAdLoadFailedEvent: " + description);
}

void IronSourceNetwork::IronSourceEvents_onInterstitialAdReadyEvent() { host_.Trace("Iron source Interstitial Ad Loaded!!"); }

void IronSourceNetwork::IronSourceEvents_onInterstitialAdLoadFailedEvent(const std::string& description) {
  host_.Trace("Iron Source Interstitial Ad Load Failed With Error: " + description);
}

void IronSourceNetwork::IronSourceEvents_onRewardedVideoAvailabilityChangedEvent(bool available) {
  host_.Trace(std::string("Iron Source Rewarded Availability Status Changed: ") + (available ? "True" : "False"));
}

void IronSourceNetwork::IronSourceEvents_onRewardedVideoAdRewardedEvent() {
  host_.Trace("Iron Source Rewarded Complete");
  // The event is shared by the whole SDK, so it can also fire for a video this adapter did not
  // show; without an open show nothing is paid.
  if (!rewardedShowOpen_) {
    host_.Trace("Reward ignored: no rewarded video of the mediation is waiting for one");
    return;
  }
  // Closed before paying, so one show pays at most once: a second event, even one raised during
  // the callback, finds false and is ignored.
  rewardedShowOpen_ = false;
  GrantReward(host_);
}

void IronSourceNetwork::IronSourceEvents_onRewardedVideoAdShowFailedEvent(const std::string& description) {
  host_.Trace("Iron Source Rewarded Failed with Error: " + description);
  // A failed show earns nothing; closing it here keeps a later stray reward event from being paid
  // on its account.
  rewardedShowOpen_ = false;
}

}  // namespace kavo
