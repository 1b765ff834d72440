#pragma once
// A cash display: shows the balance as the amount followed by "$" and counts to a new balance
// when the wallet refreshes. Every display registers itself with the class; a new display shows
// the balance at once. Its watch-video button pays 100 cash through the wallet.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui.h"

namespace rescue {

class cashPlusButton : public engine::Component {
 public:
  static constexpr float kDelaySeconds = 2.7f;
  static constexpr float kStepSeconds = 0.025f;
  static constexpr int kSteps = 20;
  static constexpr int kVideoReward = 100;
  static constexpr const char* kDefaultMessage = "100 cash!";

  static std::vector<engine::Ref<cashPlusButton>> instances;  // the display registry
  engine::Ref<engine::Text> cashText;                         // where the balance is shown
  std::string message_to_show;                                // this display's video reward message
  engine::Ref<engine::GameObject> popup_confirmation;         // the panel panelOff closes

  // Registers the display and shows the balance on every display at once.
  void Awake() override;
  // The registry is emptied when the app quits.
  void OnApplicationQuit() override;

  // Every registered display that still exists: counting to the balance (true) or at once.
  static void refreshSt(bool val);
  // Drops entries whose object is gone, then adds `obj` unless it is listed.
  static void addInList(cashPlusButton* obj);

  void refreshCash(bool val);
  int getCash() const;
  // Starts a count on this display from `prevCash` to `newCash`: 2.7 s still, then 20 steps of
  // 0.025 s, then the end value.
  void incWithAnim(int prevCash, int newCash);
  // Buttons.
  void zCashBundles();
  void panelOff();
  void zWatchVideo();
  void giveReward();

 private:
  engine::Routine CountTo(int prevCash, int newCash);
};

}  // namespace rescue
