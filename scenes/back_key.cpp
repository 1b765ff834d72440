#include "scenes/back_key.h"

#include "crosspromo/cross_promo_interstitial.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace rescue::scenes {

void BackKey::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  if (engine::Button* button = Target()) button->Press();
}

namespace {

// The house interstitial covers every scene while it is up: Escape closes it first.
engine::Button* HouseInterstitialClose() {
  kavo::CrossPromoInterstitial* house = kavo::CrossPromoInterstitial::Instance();
  if (!house || !house->panelShowing()) return nullptr;
  engine::GameObject* panel = house->_interstitialPanel.Get();
  engine::GameObject* close = panel ? panel->FindChild("hideInterstitial") : nullptr;
  engine::Button* button = close ? close->GetComponent<engine::Button>() : nullptr;
  return button && button->isActiveAndEnabled() && button->interactable ? button : nullptr;
}

}  // namespace

engine::Button* BackKey::Target() const {
  if (engine::Button* house = HouseInterstitialClose()) return house;
  for (const auto& blocker : blockers)
    if (engine::GameObject* o = blocker.Get(); o && o->activeInHierarchy()) return nullptr;
  for (const auto& ref : buttons) {
    engine::Button* button = ref.Get();
    if (button && button->isActiveAndEnabled() && button->interactable) return button;
  }
  return nullptr;
}

}  // namespace rescue::scenes
