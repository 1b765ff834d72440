#pragma once
// The more-cash panel of the wallet canvas: a watch-video button that pays 100 cash, and the
// confirmation panel on which the wallet shows its reward messages.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace rescue {

class IN_APP_GameCont : public engine::Component {
 public:
  static constexpr int kVideoReward = 100;

  engine::Ref<engine::GameObject> panelConfirmation;  // the confirmation panel
  engine::Ref<engine::GameObject> blackOut;           // an overlay, hidden when the confirmation opens
  engine::Ref<engine::Text> confirmCash;              // the message of the confirmation panel

  // Hides the overlay, opens the confirmation panel and shows `msg` on it.
  void popup_dg(const std::string& msg);
  // Button: a rewarded video at MainMenuRewarded that pays 100 through the wallet.
  void watchVideo();
  void giveReward_ofVideo();
  // The confirmation of a video reward panel payout: "100 CASH !" for slot 0, "1000 CASH !" for
  // slot 1; any other slot opens the panel with its text unchanged.
  void giveReward_VIDEOS(int v);

 private:
  // Hides the overlay and opens the confirmation panel.
  void OpenConfirmation();
};

}  // namespace rescue
