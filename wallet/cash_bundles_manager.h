#pragma once
// The wallet: the one object, kept for the whole run, through which the video rewards change the
// cash balance. It credits, sets and reads the balance, refreshes the registered cash displays
// (cashPlusButton) with a coin sound, calls one refresh hook, makes the open menu screens count
// their cash texts up, and owns the wallet canvas whose first child is the more-cash panel.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace rescue {

class IN_APP_GameCont;

// The refresh hook: a callable without arguments or result.
using noParDelegate = std::function<void()>;

class cashBundlesManager : public engine::Component {
 public:
  static noParDelegate refreshDelegate;  // called after every refresh of the displays
  static engine::Ref<cashBundlesManager> instance;
  engine::Ref<engine::GameObject> canvasGameobject;  // the wallet canvas; first child: the more-cash panel
  std::vector<int> cashRewards_Videos{100, 1000};     // cash of the video reward panel, by slot
  engine::Ref<engine::AudioSource> coinRefreshSound;  // played once at every refresh
  std::string CASH_STR_ASSIGN = "TotalStars";         // copied into CASH_STR on the first frame
  static std::string CASH_STR;                        // the stored-settings key of the balance
  engine::Ref<IN_APP_GameCont> InAppScript;           // the more-cash panel's controller

  // Claims the single wallet and keeps its object across scene loads; a second one logs
  // "Violation of Singelton pattern " and lives on. Either way the refresh hook is emptied.
  void Awake() override;
  void Start() override;

  // What the confirmation panel says when a payout could not be stored.
  static constexpr const char* kNotStoredMessage = "NOT SAVED: TRY AGAIN";

  // Adds `cashi` (may be negative) to the balance and refreshes. The balance never wraps. The
  // balance is read and written inside one stored change, so a payout in another game on the
  // same file is not lost. False, with nothing stored and nothing refreshed, when that change
  // could not begin (logged).
  static bool addCash(int cashi);
  static bool setCash(int cashi);
  static int getCash();
  static void showCashBundle();
  static void hideCashBundleS();
  // Replaces the refresh hook; the earlier one is dropped, not chained.
  static void setRefreshDelegate(noParDelegate methodName);
  // Shows `msg` on the confirmation panel of the registered wallet's more-cash panel.
  static void popub_message(const std::string& msg);

  void showHideCashBundle(bool booleanV);
  void hideCashBundle();
  // Coin sound, every display counts to the balance, then the refresh hook.
  void allRefreshes();
  // Makes the open menu screens count their cash texts up by `num` (already stored).
  void Update_Cash(int num);
};

}  // namespace rescue
