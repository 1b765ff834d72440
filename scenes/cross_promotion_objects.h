#pragma once
// The maker's house ads in the scenes:
// - "CrossPromotion", kept for the whole run and made by the first scene that wants it (the
//   splash or the main menu): the content fetch (CrossPromotionServerController) and the icon
//   button (CrossPromoClientController) on canvas "crossPromoCanvas": `_CrossPromoPannel` with
//   the icon button `OnClick`, the badge `_Bagde` and the hide button `HideBtnClick`, placed per
//   screen by `_crossPromoModel`;
// - the house interstitial's full-screen panel under the maker's root object (every scene has
//   it; the first one lives on): canvas "crossPromoInterstitialCanvas" with `_interstitialPanel`
//   (the picture `_adImage`, the install button `OnClick` and the close control
//   `hideInterstitial`).
// The main menu's icon calls (menus/cross_promo_icons.h) reach the icon button's Instance.
#include "crosspromo/cross_promo_client_controller.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace rescue::scenes {

inline constexpr const char* kCrossPromotionName = "CrossPromotion";

// Adds the cross promotion to `scene` unless one lives already. Returns its object.
engine::GameObject& AddCrossPromotionIfMissing(engine::Scene& scene);

// Builds the house interstitial's panel under `root` and hands it to `interstitial`.
void AddHouseInterstitialPanel(engine::GameObject& root, kavo::CrossPromoInterstitial& interstitial);

// Where the icon panel sits on each screen, in ScreeName order (canvas units from the top left).
std::vector<kavo::CrossPromoModel> CrossPromoPlacements();

}  // namespace rescue::scenes
