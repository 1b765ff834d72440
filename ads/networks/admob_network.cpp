/*
 * Drives AdMob from the host's configuration: start-up creates the SDK objects and asks for their
 * first ads, and later loads and shows work on those objects. Interstitials reuse one object for
 * each load, while a rewarded load builds a new ad with a bookkeeping record of its own. The
 * rewarded handlers receive that record through their subscriptions, so events of an older ad
 * cannot change the state of a newer one. Closing a rewarded ad asks the host for a reload, which
 * leads back to RequestAdmobRewardedVideo.
 */
#include "ads/networks/admob_network.h"

#include <charconv>
#include <string>

#include "ads/kavo_utils.h"
#include "ads/networks/adapter_steps.h"

namespace kavo {

namespace {

// AdMob's published sample ids, used in test mode in place of configured ones.
constexpr const char* kSampleAppId = "ca-app-pub-3940256099942544~3347511713";
constexpr const char* kSampleBannerId = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kSampleInterstitialId = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kSampleRewardedId = "ca-app-pub-3940256099942544/5224354917";

// The shortest text that reads back as the same number ("10", "2.5").
std::string Shortest(double value) {
  // 32 characters hold the shortest form of any double, so the fallback is only a precaution. An
  // amount of 10.0 gives "10", where std::to_string would give "10.000000".
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

void AdmobNetwork::Load(AdKind kind) {
  if (kind == AdKind::Interstitial)
    RequestAdmobInterstitial();
  else
    RequestAdmobRewardedVideo();
}

bool AdmobNetwork::Show(AdKind kind) { return kind == AdKind::Interstitial ? showAdmobInterstitial() : showAdmobRewardedAds(); }

// False as well while the ad object does not exist, so a true answer also means that the pointer
// can be dereferenced.
bool AdmobNetwork::Ready(AdKind kind) const {
  if (kind == AdKind::Interstitial) return interstitial_ && interstitial_->IsLoaded();
  return rewardedAd_ && rewardedAd_->IsLoaded();
}

void AdmobNetwork::ShowBanner() {
  // The view exists only once start-up has passed its banner checks; until then the call does
  // nothing.
  if (bannerView_) bannerView_->Show();
}

void AdmobNetwork::HideBanner() {
  if (bannerView_) bannerView_->Hide();
}

void AdmobNetwork::DestroyBanner() {
  // The pointer is kept after Destroy, so the view can still be asked about its state.
  if (bannerView_) bannerView_->Destroy();
}

// ---------------------------------------------------------------- start-up

void AdmobNetwork::initializeAdmob() {
  // The SDK is initialised before anything is loaded. The steps are independent: one that returns
  // early, say for an empty banner id, does not stop those after it.
  intializeAdmobAppID();
  intializeAdmobBanner();
  intializeAdmobInterstitial();
  RequestAdmobRewardedVideo();
}

void AdmobNetwork::intializeAdmobAppID() {
  if (!host_.ShouldProceedForAds()) return;
  auto& id = host_.networkIds()._admobAppID;
  // Tested before the sample id is written, so test mode replaces a configured id but does not
  // supply a missing one. It also guarantees that *id below has a value.
  if (NoId(id)) {
    host_.Trace("Admob App Id empty");
    return;
  }
  if (host_.testMode()) id = kSampleAppId;
  sdks::admob::MobileAds::Initialize(*id);
}

void AdmobNetwork::intializeAdmobBanner() {
  if (!host_.ShouldProceedForAds()) return;
  const KavoBannerMediation banner = host_.bannerRecord();
  if (!banner._isEnabled) {
    host_.Trace("Banner Ad Disbale");
    return;
  }
  // Only the head of the list gets a banner: with IRONSOURCE first and ADMOB second, no AdMob
  // banner is created.
  if (!LedBy(banner, AdNetworkName::ADMOB)) {
    host_.Trace("Admob Banner Ad not at No.1 in list");
    return;
  }
  auto& id = host_.networkIds()._admobBannerID;
  if (NoId(id)) {
    host_.Trace("AdmobBanner Id empty");
    return;
  }
  if (host_.testMode()) id = kSampleBannerId;
  // A size outside AdMob's set has no banner of its own: the standard one stands in.
  const AdmobAdSize size = KavoUtils::GetAdmobBannerSizeFromKavoBannerSize(banner._size).value_or(AdmobAdSize::Banner);
  // If start-up runs again, the earlier view is destroyed before the pointer to it is replaced.
  if (bannerView_) bannerView_->Destroy();
  bannerView_ = std::make_shared<sdks::admob::BannerView>(*id, size, KavoUtils::GetAdmobBannerPosFromKavoBannerPos(banner._position));
  // Game code may have hidden the banner before it existed.
  if (host_.isDevBannerHide()) bannerView_->Hide();
  RequestAdmobBanner();
}

void AdmobNetwork::intializeAdmobInterstitial() {
  if (!host_.ShouldProceedForAds()) return;
  auto& id = host_.networkIds()._admobInterstitialID;
  if (NoId(id)) {
    host_.Trace("AdmobInterstitial ID Empty");
    return;
  }
  if (host_.testMode()) id = kSampleInterstitialId;
  // Created once per start-up; reloads call LoadAd on this same object.
  interstitial_ = std::make_shared<sdks::admob::InterstitialAd>(*id);
  RequestAdmobInterstitial();
}

void AdmobNetwork::RequestAdmobRewardedVideo() {
  if (!host_.ShouldProceedForAds()) return;
  auto& id = host_.networkIds()._admobRewardedID;
  if (NoId(id)) {
    host_.Trace("Admob Rewarded ID Empty");
    return;
  }
  if (host_.testMode()) id = kSampleRewardedId;
  // The previous ad keeps its subscriptions: if it is on screen it still reports here.
  rewardedAd_ = std::make_shared<sdks::admob::RewardedAd>(*id);
  // The record is shared between the adapter, which marks it shown, and this ad's handlers, which
  // hold their own reference. When a reload replaces rewardedVideo_, the handlers of the previous
  // ad still see the record of the ad they belong to.
  auto video = std::make_shared<RewardedVideo>();
  rewardedVideo_ = video;
  engine::Ref<engine::Object> guard = host_.lifeGuard();
  sdks::admob::RewardedAd& ad = *rewardedAd_;
  // The guard is tested before `this` is used, because the event may fire after the adapter is
  // gone.
  ad.OnAdLoaded.Subscribe([guard, this] {
    if (guard) HandleRewardedAdLoaded();
  });
  ad.OnAdFailedToLoad.Subscribe([guard, this](sdks::admob::AdErrorEventArgs args) {
    if (guard) HandleRewardedAdFailedToLoad(args);
  });
  ad.OnAdOpening.Subscribe([guard, this] {
    if (guard) HandleRewardedAdOpening();
  });
  ad.OnAdFailedToShow.Subscribe([guard, this, video](sdks::admob::AdErrorEventArgs args) {
    if (guard) HandleRewardedAdFailedToShow(*video, args);
  });
  ad.OnUserEarnedReward.Subscribe([guard, this, video](sdks::admob::Reward reward) {
    if (guard) HandleUserEarnedReward(*video, reward);
  });
  ad.OnAdClosed.Subscribe([guard, this, video] {
    if (guard) HandleRewardedAdClosed(*video);
  });
  // Loading comes last, so that even a result reported during the call finds its handlers
  // subscribed.
  ad.LoadAd(sdks::admob::AdRequest{});
}

// ---------------------------------------------------------------- loads and shows

void AdmobNetwork::RequestAdmobBanner() {
  if (!host_.ShouldProceedForAds()) return;
  if (bannerView_) bannerView_->LoadAd(sdks::admob::AdRequest{});
}

void AdmobNetwork::RequestAdmobInterstitial() {
  // Reloads enter here without passing through start-up, so the ads switch is checked again.
  if (!host_.ShouldProceedForAds()) return;
  if (interstitial_) interstitial_->LoadAd(sdks::admob::AdRequest{});
}

bool AdmobNetwork::showAdmobInterstitial() {
  if (!host_.ShouldProceedForAds()) return false;
  if (NoId(host_.networkIds()._admobInterstitialID)) {
    host_.Trace("AdmobInterstitial ID Empty");
    return false;
  }
  // Returns quietly when nothing is loaded; no load is started from here.
  if (!Ready(AdKind::Interstitial)) return false;
  LogShowEvent("showAdmobInterstitial");
  interstitial_->Show();
  return true;
}

bool AdmobNetwork::showAdmobRewardedAds() {
  if (!host_.ShouldProceedForAds()) return false;
  if (NoId(host_.networkIds()._admobRewardedID)) {
    host_.Trace("AdmobRewarded ID Empty");
    return false;
  }
  if (!Ready(AdKind::Rewarded)) return false;
  LogShowEvent("showAdmobRewardedAds");
  // Marked before Show(), so a reward reported during that call is not rejected as belonging to a
  // video that was not shown.
  if (rewardedVideo_) rewardedVideo_->shown = true;
  rewardedAd_->Show();
  return true;
}

// ---------------------------------------------------------------- rewarded-ad handlers

void AdmobNetwork::HandleRewardedAdLoaded() { host_.Trace("HandleRewardedAdLoaded event received"); }

void AdmobNetwork::HandleRewardedAdFailedToLoad(const sdks::admob::AdErrorEventArgs& args) {
  host_.Trace("HandleRewardedAdFailedToLoad event received with message: " + args.Message);
}

void AdmobNetwork::HandleRewardedAdOpening() { host_.Trace("HandleRewardedAdOpening event received"); }

void AdmobNetwork::HandleRewardedAdFailedToShow(RewardedVideo& video, const sdks::admob::AdErrorEventArgs& args) {
  host_.Trace("HandleRewardedAdFailedToShow event received with message: " + args.Message);
  // Blocks a later reward for this video, although `shown` was already set when the show was
  // attempted.
  video.failed = true;
}

void AdmobNetwork::HandleUserEarnedReward(RewardedVideo& video, const sdks::admob::Reward& args) {
  host_.Trace("HandleRewardedAdRewarded event received for " + Shortest(args.Amount) + " " + args.Type);
  // A video pays once, and only if it was shown and did not fail. A second reward event finds paid
  // = true and logs "has paid already"; one after a failed show logs "was not shown".
  if (!video.shown || video.failed || video.paid) {
    host_.Trace(video.paid ? "Reward ignored: this video has paid already" : "Reward ignored: this video was not shown");
    return;
  }
  // Set before the callback runs, so another reward event arriving during it is refused.
  video.paid = true;
  GrantReward(host_);
}

void AdmobNetwork::HandleRewardedAdClosed(RewardedVideo&) {
  host_.Trace("HandleRewardedAdClosed event received");
  // Runs whether or not a reward was earned, so skipping a video still brings the next one. The
  // record is left alone, and a reward that arrives after the close can still be paid.
  host_.StartReload(AdKind::Rewarded, AdNetworkName::ADMOB);
}

}  // namespace kavo
