#pragma once
// Stand-in for the AdMob SDK: app initialisation, a banner view, an interstitial and a rewarded
// ad with its events. Loads complete AdStage::kLoadSeconds of unscaled time after they are
// asked, filled or not as the ad stage says; shows go through the ad stage. Every event is
// delivered on the main thread (frame_delivery.h).
//
// Ads are held by shared_ptr. A loading or shown ad keeps itself alive until it is done, so an
// ad that its owner replaced still delivers its events to its subscribers.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "sdks/ad_stage.h"
#include "sdks/sdk_event.h"

namespace sdks::admob {

// AdMob's own numbering of positions.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
enum class AdSize { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner };

// An ad request built with no options.
struct AdRequest {};

struct AdErrorEventArgs {
  std::string Message;
};
struct Reward {
  std::string Type;
  double Amount = 0;
};

// The reward every stand-in rewarded ad grants.
inline constexpr const char* kRewardType = "coins";
inline constexpr double kRewardAmount = 10;

class MobileAds {
 public:
  static void Initialize(std::string appId);
  static bool initialized();
  static const std::string& appId();
  static void Reset();  // for tests
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  // A banner that goes away leaves the screen.
  ~BannerView();
  // Loaded and not hidden: the banner shows itself.
  void LoadAd(AdRequest request);
  void Show();
  void Hide();
  // Leaves the screen for good; later calls do nothing.
  void Destroy();

  bool loaded() const { return loaded_; }
  bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }
  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  Event<> OnAdLoaded;
  Event<AdErrorEventArgs> OnAdFailedToLoad;

 private:
  void Refresh();
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  bool loading_ = false;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
};

// What an interstitial and a rewarded ad share: a load that fills or not, and a show that uses
// the loaded ad up.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  void LoadAd(AdRequest request);
  bool IsLoaded() const { return loaded_; }
  // Shows the loaded ad (it is used up by the show); without one, OnAdFailedToShow.
  void Show();
  const std::string& adUnitId() const { return adUnitId_; }

  Event<> OnAdLoaded;
  Event<AdErrorEventArgs> OnAdFailedToLoad;
  Event<> OnAdOpening;
  Event<AdErrorEventArgs> OnAdFailedToShow;
  Event<> OnAdClosed;

 protected:
  FullScreenAd(std::string adUnitId, AdKind kind) : adUnitId_(std::move(adUnitId)), kind_(kind) {}
  // Adds what this kind of ad tells while on screen beyond opening and closing.
  virtual void AddToPresentation(AdStage::Presentation&) {}

 private:
  std::string adUnitId_;
  AdKind kind_;
  bool loading_ = false;
  bool loaded_ = false;
};

class InterstitialAd : public FullScreenAd {
 public:
  explicit InterstitialAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), AdKind::Interstitial) {}
};

class RewardedAd : public FullScreenAd {
 public:
  explicit RewardedAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), AdKind::Rewarded) {}

  Event<Reward> OnUserEarnedReward;

 private:
  void AddToPresentation(AdStage::Presentation& p) override;
};

BannerPlace ToStagePlace(AdPosition position);
BannerSizeClass ToStageSize(AdSize size);

}  // namespace sdks::admob
