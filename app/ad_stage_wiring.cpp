#include "app/ad_stage_wiring.h"

#include <functional>
#include <utility>

#include "crosspromo/cross_promo_interstitial.h"
#include "engine/app/main_thread_queue.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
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

// The game's pause while an ad is up; `audioBefore` keeps the audio pause it had before the ad.
void AdOnScreen(bool opened, bool& audioBefore) {
  if (opened) {
    audioBefore = engine::Audio::paused();
    SendPause(true);
    engine::Audio::SetPaused(true);
  } else {
    SendPause(false);
    engine::Audio::SetPaused(audioBefore);
  }
}

}  // namespace

AdPauseWiring::AdPauseWiring() {
  listener_ = sdks::AdStage::AddListener([alive = alive_](const sdks::FullScreenAd&, bool opened) {
    AtNextFrame([alive, opened] {
      if (alive->on) AdOnScreen(opened, alive->audioPausedBeforeAd);
    });
  });
  using House = kavo::CrossPromoInterstitial;
  houseOpening_ = House::_onAdOpening.Subscribe([alive = alive_](const std::string&) {
    AtNextFrame([alive] {
      if (alive->on) AdOnScreen(true, alive->audioPausedBeforeHouseAd);
    });
  });
  houseClosed_ = House::_onAdClosed.Subscribe([alive = alive_](const std::string&) {
    AtNextFrame([alive] {
      if (alive->on) AdOnScreen(false, alive->audioPausedBeforeHouseAd);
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
