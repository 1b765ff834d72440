/*
 * Keeps the cash balance as one integer preference and announces its changes. The static addCash
 * and setCash store the value under CASH_STR and then, if a wallet is registered, run its
 * refreshes: coin sound, cash displays, then the hook. Awake registers the wallet and keeps it
 * across scene loads, and Start may switch to another key. The balance can be read and changed
 * without any wallet object; opening the canvas or showing a message needs one.
 */
#include "wallet/cash_bundles_manager.h"

#include <exception>
#include <string>

#include "engine/settings/stored_change.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "game/state/pref_keys.h"
#include "menus/wallet_canvas.h"
#include "wallet/cash_math.h"
#include "wallet/cash_plus_button.h"
#include "wallet/in_app_game_cont.h"
#include "wallet/menu_cash_fanout.h"

namespace rescue {

noParDelegate cashBundlesManager::refreshDelegate;
engine::Ref<cashBundlesManager> cashBundlesManager::instance;
std::string cashBundlesManager::CASH_STR{keys::kTotalStars};

void cashBundlesManager::Awake() {
  cashBundlesManager* registered = instance.Get();
  // A registered wallet that is already marked for destruction gives way to the new one.
  if (!registered || registered->gameObject().pendingDestroy()) {
    instance = this;
    engine::Engine::Current().DontDestroyOnLoad(&gameObject());
    // Looks the instance up on each call instead of capturing `this`, so the hook does not hold on
    // to a wallet that is gone.
    menu::walletCanvas = []() -> engine::GameObject* {
      cashBundlesManager* wallet = instance.Get();
      return wallet ? wallet->canvasGameobject.Get() : nullptr;
    };
  } else if (registered != this) {
    // A duplicate is only logged; it stays in the scene without becoming the instance.
    engine::Log::Error("Violation of Singelton pattern " + gameObject().Path());
  }
  // Runs for a duplicate too and drops the current hook, so setRefreshDelegate has to be called
  // after Awake.
  refreshDelegate = [] {};
}

void cashBundlesManager::Start() {
  if (CASH_STR_ASSIGN.empty()) {
    engine::Log::Warning("cashBundlesManager: CASH_STR_ASSIGN is empty; the balance stays under \"" + CASH_STR + "\"");
    return;
  }
  // Only the key changes; a balance stored under the previous key is not carried over.
  CASH_STR = CASH_STR_ASSIGN;
}

bool cashBundlesManager::addCash(int cashi) {
  const engine::StoredChange change("cash of " + std::to_string(cashi));
  // When the change cannot begin, nothing is stored or refreshed and the caller gets false.
  // Otherwise `change` lives until the return, so the refreshes run within its lifetime.
  if (!change.Began()) return false;
  const int balance = engine::Prefs::GetInt(CASH_STR, 0);
  const int credited = cash::SaturatingAdd(balance, cashi);
  // Adds in long long because the int sum could overflow: 2147483600 + 100 is past the largest
  // int, 2147483647. A difference from `credited` shows that the amount was cut.
  if (static_cast<long long>(balance) + cashi != credited)
    engine::Log::Warning("cashBundlesManager: the balance " + std::to_string(balance) + " + " + std::to_string(cashi) +
                         " is out of range; it stays at " + std::to_string(credited));
  engine::Prefs::SetInt(CASH_STR, credited);
  if (cashBundlesManager* wallet = instance.Get()) wallet->allRefreshes();
  return true;
}

bool cashBundlesManager::setCash(int cashi) {
  engine::Log::Info("prefs   " + std::to_string(cashi));
  const engine::StoredChange change("cash set to " + std::to_string(cashi));
  if (!change.Began()) return false;
  // Stores the amount as given, whatever the previous balance or the sign.
  engine::Prefs::SetInt(CASH_STR, cashi);
  if (cashBundlesManager* wallet = instance.Get()) wallet->allRefreshes();
  return true;
}

int cashBundlesManager::getCash() { return engine::Prefs::GetInt(CASH_STR, 0); }

void cashBundlesManager::showCashBundle() {
  if (cashBundlesManager* wallet = instance.Get()) wallet->showHideCashBundle(true);
}

void cashBundlesManager::hideCashBundleS() {
  if (cashBundlesManager* wallet = instance.Get()) wallet->showHideCashBundle(false);
}

void cashBundlesManager::setRefreshDelegate(noParDelegate methodName) { refreshDelegate = std::move(methodName); }

void cashBundlesManager::popub_message(const std::string& msg) {
  cashBundlesManager* wallet = instance.Get();
  if (!wallet) return;
  if (IN_APP_GameCont* panel = wallet->InAppScript.Get()) {
    panel->popup_dg(msg);
    return;
  }
  engine::Log::Warning("cashBundlesManager: InAppScript is not set; the message \"" + msg + "\" is not shown");
}

void cashBundlesManager::showHideCashBundle(bool booleanV) {
  engine::GameObject* canvas = canvasGameobject.Get();
  if (!canvas) {
    engine::Log::Warning("cashBundlesManager: canvasGameobject is not set; the wallet canvas stays as it is");
    return;
  }
  canvas->SetActive(booleanV);
  if (!booleanV) return;
  // The more-cash panel is found by position, so other children must come after it. It is switched
  // on at each opening in case it was closed by itself; hiding leaves its own flag alone.
  if (engine::GameObject* morePanel = canvas->Child(0))
    morePanel->SetActive(true);
  else
    engine::Log::Warning("cashBundlesManager: the wallet canvas has no more-cash panel (no first child)");
}

void cashBundlesManager::hideCashBundle() { showHideCashBundle(false); }

void cashBundlesManager::allRefreshes() {
  if (engine::AudioSource* coin = coinRefreshSound.Get())
    coin->Play();
  else
    engine::Log::Warning("cashBundlesManager: coinRefreshSound is not set; the refresh is silent");
  cashPlusButton::refreshSt(true);
  // A hook that fails must not take the wallet down with it; the displays are already refreshed.
  try {
    // setRefreshDelegate stores whatever it is given, so the hook may be empty here.
    if (refreshDelegate) refreshDelegate();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("cashBundlesManager: the refresh hook failed: ") + e.what());
  } catch (...) {
    engine::Log::Warning("cashBundlesManager: the refresh hook failed");
  }
}

void cashBundlesManager::Update_Cash(int num) { CountMenuScreensUp(num); }

}  // namespace rescue
