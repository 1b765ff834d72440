/*
 * Builds the wallet's object tree in code and wires its controllers to the widgets they drive.
 * AddWalletIfMissing makes the root with the wallet component and coin sound, then the canvas,
 * then hands the canvas to MoreCashPanel and Confirmation. That order matters: MoreCashPanel
 * stores the controller in wallet.InAppScript, and Confirmation is passed the controller read back
 * from there. Both panels start hidden. The names given to children also serve as lookup paths for
 * WalletCloseButtons.
 */
#include "scenes/wallet_objects.h"

#include "engine/audio/audio.h"
#include "engine/ui/ui_builder.h"
#include "game/game_clips.h"
#include "scenes/menu_style.h"
#include "scenes/ui_art.h"
#include "wallet/cash_bundles_manager.h"
#include "wallet/in_app_game_cont.h"
#include "wallet/rewards_by_videos.h"
#include "wallet/script_to_close.h"

namespace rescue::scenes {

using namespace menu;

namespace {

constexpr int kWalletCanvasOrder = 30;  // over the menus, under an ad on screen
constexpr Vec2 kMorePanelSize{760, 480};

// The panel's plain close: it hides the panel and leaves the canvas up, so the main menu's
// button, which shows only the panel, can open it again.
std::function<void()> Hide(GameObject& panel) {
  // The button keeps this closure, so it holds a Ref and tests it at each click instead of keeping
  // a plain reference to the panel.
  return [ref = engine::Ref<GameObject>(panel)] {
    if (GameObject* live = ref.Get()) live->SetActive(false);
  };
}

// Both buttons call functionVideo and differ in the argument: 0 for the claim, 1 for the bundle.
// buttons and texts_ are filled in that same order, so one index picks a button and its label.
void VideoRewardPanel(GameObject& box) {
  GameObject& panel = Card(box, "rewardsByVideos", kTop, {0, 305}, {700, 150});
  auto& rewards = panel.AddComponent<rewardsByVideos>();
  Caption(panel, "freeLabel", "FREE GIFT: 100", kTopLeft, {175, 30}, {320, 34}, 22, kMutedInk);
  Caption(panel, "bundleLabel", "BUNDLE: 1000", kTopRight, {-175, 30}, {320, 34}, 22, kMutedInk);
  engine::Button& claim = MenuButton(panel, "functionVideo_0", "CLAIM", kTopLeft, {175, 95}, {300, 64}, kCash,
                                     Call(rewards, &rewardsByVideos::functionVideo, 0));
  engine::Button& bundle = MenuButton(panel, "functionVideo_1", "WATCH 3 VIDEOS", kTopRight, {-175, 95}, {300, 64},
                                      kCash, Call(rewards, &rewardsByVideos::functionVideo, 1));
  rewards.buttons = {&claim.gameObject(), &bundle.gameObject()};
  // Relies on MenuButton giving its button a child named "Text" that holds a Text component.
  rewards.texts_ = {claim.gameObject().FindChild("Text")->GetComponent<engine::Text>(),
                    bundle.gameObject().FindChild("Text")->GetComponent<engine::Text>()};
}

GameObject& MoreCashPanel(GameObject& canvas, cashBundlesManager& wallet) {
  GameObject& panel = engine::UiPanel(canvas, "InAppScript", kMid, {}, kFullScreen, {0, 0, 0, 0.62f});
  GameObject& box = Card(panel, "box", kMid, {}, kMorePanelSize, kBox);
  Caption(box, "title", "MORE CASH", kTop, {0, 45}, {600, 50}, 36, kGoldInk);
  auto& controller = panel.AddComponent<IN_APP_GameCont>();
  // Must be set before AddWalletIfMissing calls Confirmation, which gets its controller through
  // this field.
  wallet.InAppScript = &controller;
  Caption(box, "videoLabel", "Watch a video for 100 cash", kTop, {0, 105}, {600, 34}, 24);
  MenuButton(box, "watchVideo", "WATCH VIDEO", kTop, {0, 155}, {300, 64}, kGo, Call(controller, &IN_APP_GameCont::watchVideo));
  VideoRewardPanel(box);
  MenuButton(box, "Close", "CLOSE", kBottom, {0, -50}, {200, 56}, kBack, Hide(panel));
  panel.SetActive(false);
  return panel;
}

void Confirmation(GameObject& canvas, IN_APP_GameCont& controller) {
  GameObject& blackOut = engine::UiPanel(canvas, "blackOut", kMid, {}, kFullScreen, {0, 0, 0, 0.5f});
  blackOut.SetActive(false);
  controller.blackOut = &blackOut;

  GameObject& confirmation = engine::UiPanel(canvas, "panelConfirmation", kMid, {}, kFullScreen, {0, 0, 0, 0.45f});
  GameObject& box = Card(confirmation, "box", kMid, {}, {520, 260}, kBox);
  Caption(box, "title", "REWARD", kTop, {0, 40}, {400, 44}, 30, kMutedInk);
  Emblem(box, "coin", art::Coin(), kTop, {-150, 120}, {64, 64});
  controller.confirmCash = &Caption(box, "confirmCash", "", kTop, {30, 120}, {320, 60}, 40, kGoldInk);
  auto& closer = confirmation.AddComponent<scriptToClose>();
  MenuButton(box, "closeFunction", "OK", kBottom, {0, -45}, {160, 54}, kGo, Call(closer, &scriptToClose::closeFunction));
  confirmation.SetActive(false);
  controller.panelConfirmation = &confirmation;
}

}  // namespace

GameObject& AddWalletIfMissing(engine::Scene& scene) {
  // A wallet already marked for destruction counts as missing, so a new one is built instead of
  // returning an object about to go. When a live one is found, `scene` is not used.
  if (cashBundlesManager* live = cashBundlesManager::instance.Get(); live && !live->gameObject().pendingDestroy())
    return live->gameObject();
  GameObject& root = scene.CreateObject(kWalletName);
  auto& wallet = root.AddComponent<cashBundlesManager>();
  auto& coin = root.AddComponent<engine::AudioSource>();
  coin.clip = SharedGameClips().cashCountSound;
  wallet.coinRefreshSound = &coin;

  GameObject& canvas = root.CreateChild("canvasGameobject");
  engine::UiPlace(canvas, kMid, {}, kFullScreen);
  canvas.AddComponent<engine::Canvas>().sortOrder = kWalletCanvasOrder;
  wallet.canvasGameobject = &canvas;
  // Called first so that the more-cash panel becomes the canvas's first child, as the header
  // promises.
  MoreCashPanel(canvas, wallet);
  Confirmation(canvas, *wallet.InAppScript.Get());
  return root;
}

std::vector<engine::Button*> WalletCloseButtons(const GameObject& wallet) {
  std::vector<engine::Button*> out;
  GameObject* canvas = wallet.FindChild("canvasGameobject");
  if (!canvas) return out;
  // These paths repeat the names given in Confirmation and MoreCashPanel; after a rename there,
  // the lookup would skip the button without an error. Whether a panel is active is not tested
  // here.
  for (const char* path : {"panelConfirmation/box/closeFunction", "InAppScript/box/Close"})
    if (GameObject* o = canvas->FindChild(path))
      if (auto* b = o->GetComponent<engine::Button>()) out.push_back(b);
  return out;
}

}  // namespace rescue::scenes
