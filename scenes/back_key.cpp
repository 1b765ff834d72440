#include "scenes/back_key.h"

#include "crosspromo/cross_promo_interstitial.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace rescue::scenes {

namespace {

engine::Button* FirstShown(const std::vector<engine::Ref<engine::GameObject>>& blockers,
                           const std::vector<engine::Ref<engine::Button>>& buttons) {
  for (const auto& blocker : blockers)
    if (engine::GameObject* o = blocker.Get(); o && o->activeInHierarchy()) return nullptr;
  for (const auto& ref : buttons) {
    engine::Button* button = ref.Get();
    if (button && button->isActiveAndEnabled() && button->interactable) return button;
  }
  return nullptr;
}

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

void BackKey::Update() {
  // One key a frame: a press that opens a panel must not also press that panel's button.
  if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    if (engine::Button* button = Target()) button->Press();
  } else if (engine::Input::GetKeyDown(engine::Key::Return)) {
    if (engine::Button* button = ConfirmTarget()) button->Press();
  }
}

engine::Button* BackKey::Target() const {
  if (engine::Button* house = HouseInterstitialClose()) return house;
  return FirstShown(blockers, buttons);
}

engine::Button* BackKey::ConfirmTarget() const {
  // Return does not reach the game's buttons under the house interstitial.
  if (HouseInterstitialClose()) return nullptr;
  return FirstShown(confirmBlockers, confirms);
}

}  // namespace rescue::scenes
