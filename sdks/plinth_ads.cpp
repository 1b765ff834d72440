/*
 * Simulates an ad network whose state is one static struct: init settings, listeners and
 * placements by id. Load marks a placement as loading and, after the stage's delay, as ready if
 * the network fills; Show uses that readiness up and hands the ad stage callbacks that turn its
 * events into listener calls. Errors for a load before Initialize or a show that is not ready
 * arrive on the next frame, not inside the call. Results pass through Finish, which tells the
 * listeners first and the show's own callback after them.
 */
#include "sdks/plinth_ads.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "sdks/frame_delivery.h"

namespace sdks::plinth {

namespace {

struct Listener {
  IPlinthAdsListener* listener;
  // Set when the listener is an engine object, so that a destroyed one is skipped.
  engine::Ref<engine::Object> object;
  // Needed because object is empty both for a plain listener and for a destroyed engine object;
  // only the second may be skipped.
  bool isObject;
};

struct Placement {
  bool loading = false;
  bool ready = false;
};

struct PlinthState {
  bool initialized = false;
  bool supported = true;
  bool testMode = false;
  std::string gameId;
  std::vector<Listener> listeners;
  // The transparent comparator lets IsReady look up a string_view without building a string.
  std::map<std::string, Placement, std::less<>> placements;
};

PlinthState& S() {
  static PlinthState s;
  return s;
}

// Walks a copy of the list, so a callback may add or remove listeners; the change counts from the
// next Tell.
template <typename Fn>
void Tell(Fn&& fn) {
  const std::vector<Listener> now = S().listeners;
  for (const Listener& l : now) {
    if (l.isObject && !l.object) continue;
    fn(*l.listener);
  }
}

void Finish(const std::string& placementId, ShowResult result, const ShowOptions& options) {
  Tell([&](IPlinthAdsListener& l) { l.OnPlinthAdsDidFinish(placementId, result); });
  if (options.resultCallback) options.resultCallback(result);
}

ShowResult ResultOf(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::Finished: return ShowResult::Finished;
    case AdOutcome::Skipped: return ShowResult::Skipped;
    case AdOutcome::FailedToShow: return ShowResult::Failed;
  }
  // Reached only by a value outside the enum, which counts as a failed show.
  return ShowResult::Failed;
}

}  // namespace

std::string_view ToString(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
  }
  return "Failed";
}

void Advertisement::Initialize(std::string gameId, bool testMode) {
  S().initialized = true;
  S().gameId = std::move(gameId);
  S().testMode = testMode;
}

bool Advertisement::isInitialized() { return S().initialized; }
bool Advertisement::isSupported() { return S().supported; }
const std::string& Advertisement::gameId() { return S().gameId; }
bool Advertisement::testMode() { return S().testMode; }

void Advertisement::AddListener(IPlinthAdsListener* listener) {
  if (!listener) return;
  auto& ls = S().listeners;
  // Adding the same pointer twice keeps one entry, so a listener hears each event once.
  if (std::any_of(ls.begin(), ls.end(), [&](const Listener& l) { return l.listener == listener; })) return;
  // Gives null for a listener that is not an engine object; isObject then stays false and the
  // listener is always called.
  auto* object = dynamic_cast<engine::Object*>(listener);
  ls.push_back({listener, engine::Ref<engine::Object>(object), object != nullptr});
}

void Advertisement::RemoveListener(IPlinthAdsListener* listener) {
  std::erase_if(S().listeners, [&](const Listener& l) { return l.listener == listener; });
}

void Advertisement::Load(std::string placementId) {
  if (!S().initialized) {
    detail::DeliverNextFrame([placementId] {
      Tell([&](IPlinthAdsListener& l) { l.OnPlinthAdsDidError("Plinth Ads is not initialized: cannot load " + placementId); });
    });
    return;
  }
  Placement& p = S().placements[placementId];
  // A second load while one is pending is dropped, so one delay gives one answer.
  if (p.loading) return;
  p.loading = true;
  detail::DeliverAfter(AdStage::kLoadSeconds, [placementId] {
    // Looked up again by id, not captured by reference, because Reset replaces the map during the
    // delay and would leave a reference dangling.
    Placement& p = S().placements[placementId];
    p.loading = false;
    if (AdStage::fill(AdNetwork::PLINTH)) {
      p.ready = true;
      Tell([&](IPlinthAdsListener& l) { l.OnPlinthAdsReady(placementId); });
    } else {
      Tell([&](IPlinthAdsListener& l) { l.OnPlinthAdsDidError("No fill for placement " + placementId); });
    }
  });
}

bool Advertisement::IsReady(std::string_view placementId) {
  // Uses find so that asking about an unknown id does not create a placement.
  auto it = S().placements.find(placementId);
  return it != S().placements.end() && it->second.ready;
}

void Advertisement::Show() { Show(std::string(kDefaultPlacement), ShowOptions{}); }

void Advertisement::Show(std::string placementId) { Show(std::move(placementId), ShowOptions{}); }

void Advertisement::Show(std::string placementId, ShowOptions showOptions) {
  auto it = S().placements.find(placementId);
  // An id never loaded and one whose ad was already shown end the same way: an error message, then
  // a Failed result, so the caller's callback still runs.
  if (it == S().placements.end() || !it->second.ready) {
    detail::DeliverNextFrame([placementId, showOptions] {
      Tell([&](IPlinthAdsListener& l) { l.OnPlinthAdsDidError("Placement " + placementId + " is not ready"); });
      Finish(placementId, ShowResult::Failed, showOptions);
    });
    return;
  }
  // Cleared before presenting, so another Show of this id needs a new Load first.
  it->second.ready = false;
  // The default placement "video" is presented as an interstitial; every other id counts as
  // rewarded.
  const AdKind kind = placementId == kDefaultPlacement ? AdKind::Interstitial : AdKind::Rewarded;
  AdStage::Presentation p;
  p.opened = [placementId] { Tell([&](IPlinthAdsListener& l) { l.OnPlinthAdsDidStart(placementId); }); };
  // The network tells the result when the ad leaves the screen; it has no reward event of its own.
  p.closed = [placementId, showOptions](AdOutcome outcome) { Finish(placementId, ResultOf(outcome), showOptions); };
  // A well-behaved network reports a finished show once, when it closes; a misbehaving one
  // (see AdStage) reports again for every extra reward, or after a failed show.
  struct Extra {
    int earned = 0;
    bool failed = false;
  };
  // Shared, because the reward and failure callbacks are separate closures that must see the same
  // counts.
  auto extra = std::make_shared<Extra>();
  p.rewardEarned = [placementId, showOptions, extra] {
    // The first reward is silent, since closing reports the result. Three rewards in one show give
    // two extra Finished results here; after a failed show even the first reward gives one.
    if (++extra->earned > 1 || extra->failed) Finish(placementId, ShowResult::Finished, showOptions);
  };
  p.failedToShow = [placementId, showOptions, extra](std::string message) {
    extra->failed = true;
    Tell([&](IPlinthAdsListener& l) { l.OnPlinthAdsDidError(message); });
    Finish(placementId, ShowResult::Failed, showOptions);
  };
  AdStage::Present(AdNetwork::PLINTH, kind, placementId, std::move(p));
}

void Advertisement::Reset() { S() = PlinthState{}; }

void Advertisement::SetSupported(bool supported) { S().supported = supported; }

}  // namespace sdks::plinth
