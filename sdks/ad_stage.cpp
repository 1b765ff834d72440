/*
 * Runs one full-screen ad at a time, and one banner per network, from a single process-wide Stage.
 * Present fills the `showing` slot, counts the ad, tells the listeners and schedules two
 * deliveries, one for the opened callback and one for the end. ScheduledEnd or Close then goes
 * through EndShowing, which empties the slot and reports the outcome. Handlers may call back into
 * the stage, so state is moved or copied out before they run, and a timer carries its ad's id so
 * that it does nothing once that ad has gone. Banners bypass this path and set the canvas band
 * directly.
 */
#include "sdks/ad_stage.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>

#include "engine/time/time.h"
#include "engine/ui/banner_band.h"
#include "sdks/frame_delivery.h"

namespace sdks {

namespace {

// Array sizes for the per-network and per-kind tables. Index uses the enum value unchecked, so an
// enumerator added to AdNetwork or AdKind needs the matching size raised too; KAVOADS, the fourth
// network, takes index 3.
constexpr std::size_t kNetworks = 4;
constexpr std::size_t kKinds = 3;

std::size_t Index(AdNetwork n) { return static_cast<std::size_t>(n); }
std::size_t Index(AdKind k) { return static_cast<std::size_t>(k); }

struct NetworkBehaviour {
  bool fill = true;
  AdEnd end = AdEnd::Finish;
  bool doubleReward = false;
  bool rewardAfterFailedShow = false;
};

struct Showing {
  FullScreenAd ad;
  double startedAt = 0;
  double duration = 0;
  // Copied from the network's behaviour in Present, so a later SetEnd affects the next ad and not
  // the one on screen.
  AdEnd end = AdEnd::Finish;
  AdStage::Presentation callbacks;
  // Shared with the pending "opened" delivery: an ad closed before that frame reports its
  // opening first, and the delivery then does nothing.
  std::shared_ptr<bool> openedSent = std::make_shared<bool>(false);
};

// Reset replaces this whole object, so state that has to outlive a Reset, such as the fill
// watchers, is kept outside it.
struct Stage {
  std::array<NetworkBehaviour, kNetworks> behaviour{};
  bool autoClose = true;
  std::optional<Showing> showing;
  std::uint64_t lastId = 0;
  std::array<std::optional<BannerOnScreen>, kNetworks> banners{};
  std::array<std::array<int, kKinds>, kNetworks> total{};
  // Copy of `total` taken by Mark. With 5 at the mark and 7 now, CountSinceMark gives 2; without a
  // mark it equals the total.
  std::array<std::array<int, kKinds>, kNetworks> atMark{};
  std::map<int, AdStage::Listener> listeners;
  int lastListener = 0;
};

Stage& S() {
  static Stage stage;
  return stage;
}

void Count(AdNetwork network, AdKind kind) { ++S().total[Index(network)][Index(kind)]; }

// The flag is set before the handler runs. A handler that closes the ad leads back here through
// EndShowing, and the second call then returns at once.
void SendOpened(const std::shared_ptr<bool>& sent, const std::function<void()>& opened) {
  if (*sent) return;
  *sent = true;
  if (opened) opened();
}

void Announce(const FullScreenAd& ad, bool opened) {
  // A copy: a listener may add or remove listeners.
  const auto listeners = S().listeners;
  for (const auto& [id, listener] : listeners)
    if (listener) listener(ad, opened);
}

// Takes the ad off the screen and reports how it ended. The callbacks are moved out first, so a
// handler that shows the next ad finds the screen free.
void EndShowing(AdOutcome outcome) {
  Stage& s = S();
  if (!s.showing) return;
  Showing ended = std::move(*s.showing);
  s.showing.reset();
  SendOpened(ended.openedSent, ended.callbacks.opened);
  // Listeners hear of the close before the network's closed handler runs. If that handler presents
  // another ad, they get closed and then opened, in the true order.
  Announce(ended.ad, false);
  if (ended.callbacks.closed) ended.callbacks.closed(outcome);
}

// `showing` refers to the stage's own slot, and a reward handler may close the ad and empty it.
// The network and the callback are therefore copied first, and `showing` is not touched after the
// first earned().
void EarnReward(Showing& showing) {
  const AdNetwork network = showing.ad.network;
  // Set before the handler runs, so a Close from inside it reports Finished, not Skipped.
  showing.ad.watched = true;
  auto earned = showing.callbacks.rewardEarned;
  if (!earned) return;
  earned();
  if (S().behaviour[Index(network)].doubleReward) earned();
}

// The ad `id` reaches its scheduled end (headless), unless it has left the screen already.
void ScheduledEnd(std::uint64_t id) {
  Stage& s = S();
  // The slot may be empty or hold a later ad by now; comparing ids keeps an old timer from ending
  // the wrong one.
  if (!s.showing || s.showing->ad.id != id) return;
  Showing& now = *s.showing;
  // A skipped ad leaves without a reward. With autoClose off the skip setting has no effect here,
  // and a rewarded video goes on to earn its reward. autoClose is read now, not when the timer was
  // set.
  if (now.end == AdEnd::Skip && s.autoClose) {
    EndShowing(AdOutcome::Skipped);
    return;
  }
  if (now.ad.kind == AdKind::Rewarded) {
    EarnReward(now);
    if (!s.showing || s.showing->ad.id != id) return;  // a reward handler closed it
  }
  // With autoClose off a rewarded video stays up, marked watched, until Close.
  if (s.autoClose) EndShowing(AdOutcome::Finished);
}

}  // namespace

std::string_view ToString(AdNetwork network) {
  switch (network) {
    case AdNetwork::ADMOB: return "ADMOB";
    case AdNetwork::PLINTH: return "PLINTH";
    case AdNetwork::IRONSOURCE: return "IRONSOURCE";
    case AdNetwork::KAVOADS: return "KAVOADS";
  }
  return "?";
}

std::string_view ToString(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
  }
  return "?";
}

std::string_view ToString(AdEnd end) {
  switch (end) {
    case AdEnd::Finish: return "finish";
    case AdEnd::Skip: return "skip";
    case AdEnd::Fail: return "fail";
  }
  return "?";
}

std::string_view ToString(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::Finished: return "Finished";
    case AdOutcome::Skipped: return "Skipped";
    case AdOutcome::FailedToShow: return "FailedToShow";
  }
  return "?";
}

std::string_view ToString(BannerPlace place) {
  switch (place) {
    case BannerPlace::Top: return "Top";
    case BannerPlace::Bottom: return "Bottom";
    case BannerPlace::TopLeft: return "TopLeft";
    case BannerPlace::TopRight: return "TopRight";
    case BannerPlace::BottomLeft: return "BottomLeft";
    case BannerPlace::BottomRight: return "BottomRight";
    case BannerPlace::Center: return "Center";
  }
  return "?";
}

std::string_view ToString(BannerSizeClass size) {
  switch (size) {
    case BannerSizeClass::Banner: return "Banner";
    case BannerSizeClass::MediumRectangle: return "MediumRectangle";
    case BannerSizeClass::IABBanner: return "IABBanner";
    case BannerSizeClass::Leaderboard: return "Leaderboard";
    case BannerSizeClass::SmartBanner: return "SmartBanner";
  }
  return "?";
}

// Compares against ToString, so the accepted spellings cannot drift from the printed ones. A new
// enumerator has to be added to the list here as well; unknown text gives nullopt.
std::optional<AdNetwork> ParseAdNetwork(std::string_view text) {
  for (AdNetwork n : {AdNetwork::ADMOB, AdNetwork::PLINTH, AdNetwork::IRONSOURCE, AdNetwork::KAVOADS})
    if (ToString(n) == text) return n;
  return std::nullopt;
}

std::optional<AdKind> ParseAdKind(std::string_view text) {
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded})
    if (ToString(k) == text) return k;
  return std::nullopt;
}

std::optional<AdEnd> ParseAdEnd(std::string_view text) {
  for (AdEnd e : {AdEnd::Finish, AdEnd::Skip, AdEnd::Fail})
    if (ToString(e) == text) return e;
  return std::nullopt;
}

BannerExtent ExtentOf(BannerSizeClass size) {
  switch (size) {
    case BannerSizeClass::Banner: return {320, 50};
    case BannerSizeClass::MediumRectangle: return {300, 250};
    case BannerSizeClass::IABBanner: return {468, 60};
    case BannerSizeClass::Leaderboard: return {728, 90};
    case BannerSizeClass::SmartBanner: return {1280, 50};
  }
  return {320, 50};
}

// Held apart from Stage so that Reset leaves the registrations in place. The function-local static
// is built on first use, so registering during static initialisation works too.
static std::vector<std::function<void(AdNetwork, bool)>>& FillWatchers() {
  static std::vector<std::function<void(AdNetwork, bool)>> watchers;
  return watchers;
}

void AdStage::SetFill(AdNetwork network, bool fills) {
  bool& now = S().behaviour[Index(network)].fill;
  // Setting the same value again tells nobody: as fill starts true, a first SetFill(network, true)
  // calls no watcher. The new value is stored before the calls, so a watcher reading fill() sees
  // it.
  if (now == fills) return;
  now = fills;
  for (const auto& watcher : FillWatchers()) watcher(network, fills);
}

void AdStage::OnFillChanged(std::function<void(AdNetwork, bool)> watcher) { FillWatchers().push_back(std::move(watcher)); }
bool AdStage::fill(AdNetwork network) { return S().behaviour[Index(network)].fill; }
void AdStage::SetEnd(AdNetwork network, AdEnd end) { S().behaviour[Index(network)].end = end; }
AdEnd AdStage::end(AdNetwork network) { return S().behaviour[Index(network)].end; }
void AdStage::SetAutoClose(bool on) { S().autoClose = on; }
bool AdStage::autoClose() { return S().autoClose; }
void AdStage::SetDoubleReward(AdNetwork network, bool on) { S().behaviour[Index(network)].doubleReward = on; }
bool AdStage::doubleReward(AdNetwork network) { return S().behaviour[Index(network)].doubleReward; }
void AdStage::SetRewardAfterFailedShow(AdNetwork network, bool on) {
  S().behaviour[Index(network)].rewardAfterFailedShow = on;
}
bool AdStage::rewardAfterFailedShow(AdNetwork network) { return S().behaviour[Index(network)].rewardAfterFailedShow; }

std::optional<FullScreenAd> AdStage::Current() {
  const Stage& s = S();
  if (!s.showing) return std::nullopt;
  FullScreenAd ad = s.showing->ad;
  // A rewarded video started at 100.0 with 5 seconds to run has 1.8 left at 103.2. The value is
  // clamped at 0 for an interstitial that stays up past its duration when autoClose is off. An ad
  // set to skip counts down from its full duration too, so it leaves with about half still
  // showing.
  const double left = s.showing->startedAt + s.showing->duration - engine::Time::unscaledTime();
  ad.secondsLeft = ad.watched ? 0.0 : std::max(0.0, left);
  return ad;
}

void AdStage::Close() {
  Stage& s = S();
  if (!s.showing) return;
  // An interstitial closed by hand is Finished however early; a rewarded video is Skipped until
  // its reward has been earned.
  const bool early = s.showing->ad.kind == AdKind::Rewarded && !s.showing->ad.watched;
  EndShowing(early ? AdOutcome::Skipped : AdOutcome::Finished);
}

std::vector<BannerOnScreen> AdStage::Banners() {
  std::vector<BannerOnScreen> out;
  for (const auto& b : S().banners)
    if (b) out.push_back(*b);
  return out;
}

void AdStage::Mark() { S().atMark = S().total; }

int AdStage::CountSinceMark(AdNetwork network, AdKind kind) {
  return S().total[Index(network)][Index(kind)] - S().atMark[Index(network)][Index(kind)];
}

int AdStage::CountTotal(AdNetwork network, AdKind kind) { return S().total[Index(network)][Index(kind)]; }

int AdStage::AddListener(Listener listener) {
  // Ids start at 1 and rise, and the map is ordered by id, so listeners are called in the order
  // they were added.
  const int id = ++S().lastListener;
  S().listeners.emplace(id, std::move(listener));
  return id;
}

void AdStage::RemoveListener(int id) { S().listeners.erase(id); }

void AdStage::Reset() {
  S() = Stage{};
  // Ad ids start again from 1 after a reset. A timer left over from the old ad 1 would otherwise
  // end the new ad 1.
  detail::ClearDeliveries();
  engine::BannerBand::Set(std::nullopt);
}

std::uint64_t AdStage::Present(AdNetwork network, AdKind kind, std::string placement, Presentation callbacks) {
  Stage& s = S();
  const NetworkBehaviour& b = s.behaviour[Index(network)];
  // A busy screen fails the show whatever the end setting is. The report waits for the next frame,
  // so the caller's Show returns before its failure handler runs.
  if (b.end == AdEnd::Fail || s.showing) {
    const std::string message = s.showing ? "Another ad is already showing" : "The ad failed to show";
    const bool reward = b.rewardAfterFailedShow && kind == AdKind::Rewarded;
    detail::DeliverNextFrame([callbacks = std::move(callbacks), message, reward] {
      if (callbacks.failedToShow) callbacks.failedToShow(message);
      if (reward && callbacks.rewardEarned) callbacks.rewardEarned();
    });
    return 0;
  }
  Showing showing;
  showing.ad.id = ++s.lastId;
  showing.ad.network = network;
  showing.ad.kind = kind;
  showing.ad.placement = std::move(placement);
  showing.startedAt = engine::Time::unscaledTime();
  showing.duration = kind == AdKind::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
  showing.ad.secondsLeft = showing.duration;
  showing.end = b.end;
  showing.callbacks = std::move(callbacks);
  // The id, the flag and the callback are copied out here because `showing` is moved into the
  // stage below, before the deliveries that need them are queued.
  const std::uint64_t id = showing.ad.id;
  const auto openedSent = showing.openedSent;
  const auto opened = showing.callbacks.opened;
  // Headless every ad ends by itself; in the window only the rewarded countdown runs by itself
  // and the player closes the ad.
  std::optional<double> endsAfter;
  if (s.autoClose) {
    // A skipped rewarded video ends after 2.5 seconds instead of 5, a skipped interstitial after
    // 1.5 instead of 3.
    endsAfter = showing.end == AdEnd::Skip ? showing.duration / 2 : showing.duration;
  } else if (kind == AdKind::Rewarded) {
    endsAfter = showing.duration;
  }
  s.showing = std::move(showing);
  Count(network, kind);
  // Listeners learn of the opening at once, within this call, while the network's opened callback
  // waits for the next frame.
  Announce(s.showing->ad, true);
  detail::DeliverNextFrame([openedSent, opened] { SendOpened(openedSent, opened); });
  if (endsAfter) detail::DeliverAfter(*endsAfter, [id] { ScheduledEnd(id); });
  return id;
}

void AdStage::CountHouseInterstitial() { Count(AdNetwork::KAVOADS, AdKind::Interstitial); }

// Turns a place and a size class into an edge, an alignment and a size. Center with
// MediumRectangle, for example, gives the bottom edge, centred, 300 by 250.
engine::BannerSlot BandSlotOf(const BannerOnScreen& banner) {
  using P = BannerPlace;
  const P place = banner.place;
  engine::BannerSlot slot;
  // A banner takes the top or the bottom edge; the centre of the screen is no place for one, so
  // a centred banner sits at the bottom, as IronSource places it.
  slot.edge = place == P::Top || place == P::TopLeft || place == P::TopRight ? engine::BandEdge::Top
                                                                             : engine::BandEdge::Bottom;
  slot.align = place == P::TopLeft || place == P::BottomLeft     ? engine::BandAlign::Left
               : place == P::TopRight || place == P::BottomRight ? engine::BandAlign::Right
                                                                 : engine::BandAlign::Centre;
  const BannerExtent extent = ExtentOf(banner.size);
  slot.width = static_cast<float>(extent.width);
  slot.height = static_cast<float>(extent.height);
  return slot;
}

namespace {
// The screens make room for the first banner on screen, in network order.
void UpdateBand() {
  for (const auto& banner : S().banners)
    if (banner) {
      engine::BannerBand::Set(BandSlotOf(*banner));
      return;
    }
  engine::BannerBand::Set(std::nullopt);
}
}  // namespace

void AdStage::ShowBanner(AdNetwork network, BannerPlace place, BannerSizeClass size) {
  auto& slot = S().banners[Index(network)];
  // Counted when the slot was empty. A call that moves or resizes a visible banner adds nothing,
  // while hiding it and showing it again counts once more.
  if (!slot) Count(network, AdKind::Banner);
  slot = BannerOnScreen{network, place, size};
  UpdateBand();
}

void AdStage::HideBanner(AdNetwork network) {
  S().banners[Index(network)].reset();
  // Recomputed instead of cleared, because another network's banner may still be up and then takes
  // over the band.
  UpdateBand();
}

}  // namespace sdks
