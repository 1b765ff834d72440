/*
 * Lays out the opening scene: first the objects that outlive it, then a camera, a title card on a
 * canvas and an object carrying the start-up scripts. Nothing here waits or changes scene; that is
 * left to the scripts.
 */
#include "scenes/splash_scene.h"

#include "engine/render/render.h"
#include "engine/ui/ui_builder.h"
#include "game/game_start_up_script.h"
#include "game/splash_script.h"
#include "scenes/menu_style.h"
#include "scenes/cross_promotion_objects.h"
#include "scenes/persistent_objects.h"
#include "scenes/ui_art.h"
#include "scenes/wallet_objects.h"

namespace rescue::scenes {

using namespace menu;

void BuildSplashScene(engine::Scene& scene) {
  AddPersistentObjects(scene);
  AddWalletIfMissing(scene);
  // The house ads start loading at once, so the main menu has them when it comes up.
  AddCrossPromotionIfMissing(scene);
  scene.CreateObject("splashCamera").AddComponent<engine::Camera>().background = {0.05f, 0.06f, 0.09f, 1};

  GameObject& canvas = engine::UiCanvas(scene, "SplashCanvas");
  GameObject& card = engine::UiPanel(canvas, "titleCard", kMid, {}, kFullScreen, kScreen);
  // The badge and the plus sign share one offset from the centre, so move them together. Offsets
  // grow downwards: badge at -90, title at 60, tagline at 125.
  Card(card, "badge", kMid, {0, -90}, {160, 160}, {0.85f, 0.2f, 0.2f, 1});
  Caption(card, "cross", "+", kMid, {0, -90}, {150, 150}, 120);
  Caption(card, "title", "CITY RESCUE", kMid, {0, 60}, {900, 90}, 72, kGoldInk);
  Caption(card, "tagline", "Every second counts", kMid, {0, 125}, {900, 40}, 28, kMutedInk);
  Emblem(card, "star", art::Star(), kBottom, {0, -80}, {48, 48});

  GameObject& scripts = scene.CreateObject("SplashScript");
  scripts.AddComponent<GameStartUpScript>();
  scripts.AddComponent<SplashScript>();
}

}  // namespace rescue::scenes
