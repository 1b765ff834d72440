#include "app/ad_stage_wiring.h"

#include <functional>
#include <utility>

#include "crosspromo/cross_promo_interstitial.h"
#include "engine/app/main_thread_queue.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/ui/notice.h"
#include "sdks/ad_stage.h"
#include "sdks/native_popup.h"

namespace rescue::app {

namespace {

sdks::AdEnd ToStage(AdEnd end) {
  switch (end) {
    case AdEnd::Finish: return sdks::AdEnd::Finish;
    case AdEnd::Skip: return sdks::AdEnd::Skip;
    case AdEnd::Fail: return sdks::AdEnd::Fail;
  }
  return sdks::AdEnd::Finish;
}

void SendPause(bool paused) {
  if (engine::Engine* e = engine::Engine::TryCurrent()) e->SendApplicationPause(paused);
}

// As on a phone, the game hears of the ad's activity at its next frame, not from inside the
// show call that a game component is still running.
void AtNextFrame(std::function<void()> fn) { engine::MainThreadQueue::Instance().Post(std::move(fn)); }

// The game's sound is paused while a full-screen ad is up; `audioBefore` keeps the audio pause it
// had before the ad.
void PauseSound(bool opened, bool& audioBefore) {
  if (opened) {
    audioBefore = engine::Audio::paused();
    engine::Audio::SetPaused(true);
  } else {
    engine::Audio::SetPaused(audioBefore);
  }
}

// A network's ad takes the foreground as another activity would on a phone: the app hears that it
// is paused, and its sound stops.
void AdOnScreen(bool opened, bool& audioBefore) {
  if (opened) {
    SendPause(true);
    PauseSound(true, audioBefore);
  } else {
    SendPause(false);
    PauseSound(false, audioBefore);
  }
}

}  // namespace

AdPauseWiring::AdPauseWiring() {
  listener_ = sdks::AdStage::AddListener([alive = alive_](const sdks::FullScreenAd& ad, bool opened) {
    // A rewarded video that leaves the screen before its end pays nothing; the player is told so.
    const bool skipped = !opened && ad.kind == sdks::AdKind::Rewarded && !ad.watched;
    AtNextFrame([alive, opened, skipped] {
      if (!alive->on) return;
      AdOnScreen(opened, alive->audioPausedBeforeAd);
      if (skipped) engine::Notice::Post(std::string(kVideoSkippedNotice));
    });
  });
  using House = kavo::CrossPromoInterstitial;
  houseOpening_ = House::_onAdOpening.Subscribe([alive = alive_](const std::string&) {
    AtNextFrame([alive] {
      // The house interstitial is a panel of the game: the app stays in the foreground, only the
      // game's sound pauses.
      if (alive->on) PauseSound(true, alive->audioPausedBeforeHouseAd);
    });
  });
  houseClosed_ = House::_onAdClosed.Subscribe([alive = alive_](const std::string&) {
    AtNextFrame([alive] {
      if (alive->on) PauseSound(false, alive->audioPausedBeforeHouseAd);
    });
  });
}

AdPauseWiring::~AdPauseWiring() {
  alive_->on = false;
  sdks::AdStage::RemoveListener(listener_);
  kavo::CrossPromoInterstitial::_onAdOpening.Unsubscribe(houseOpening_);
  kavo::CrossPromoInterstitial::_onAdClosed.Unsubscribe(houseClosed_);
}

AdHooks MakeAdHooks() {
  AdHooks h;
  h.setFill = [](const std::string& network, bool fill) {
    if (auto n = sdks::ParseAdNetwork(network)) sdks::AdStage::SetFill(*n, fill);
  };
  h.setEnd = [](const std::string& network, AdEnd end) {
    if (auto n = sdks::ParseAdNetwork(network)) sdks::AdStage::SetEnd(*n, ToStage(end));
  };
  h.closeAd = [] {
    if (sdks::AdStage::Current()) {
      sdks::AdStage::Close();
      return true;
    }
    // The house interstitial on screen: the player uses its close control.
    kavo::CrossPromoInterstitial* house = kavo::CrossPromoInterstitial::Instance();
    if (!house || !house->panelShowing()) return false;
    house->hideInterstitial();
    return true;
  };
  h.shownSinceMark = [](const std::string& network, const std::string& kind) {
    auto n = sdks::ParseAdNetwork(network);
    auto k = sdks::ParseAdKind(kind);
    return n && k ? sdks::AdStage::CountSinceMark(*n, *k) : 0;
  };
  h.alertsSinceMark = [] { return sdks::NativePopup::AlertsSinceMark(); };
  h.mark = [] {
    sdks::AdStage::Mark();
    sdks::NativePopup::Mark();
  };
  return h;
}

}  // namespace rescue::app
