#include "wallet/cash_plus_button.h"

namespace rescue {

std::vector<engine::Ref<cashPlusButton>> cashPlusButton::instances;

void cashPlusButton::Awake() {}
void cashPlusButton::OnApplicationQuit() {}
void cashPlusButton::refreshSt(bool) {}
void cashPlusButton::addInList(cashPlusButton*) {}
void cashPlusButton::refreshCash(bool) {}
int cashPlusButton::getCash() const { return 0; }
void cashPlusButton::incWithAnim(int, int) {}
void cashPlusButton::zCashBundles() {}
void cashPlusButton::panelOff() {}
void cashPlusButton::zWatchVideo() {}
void cashPlusButton::giveReward() {}
engine::Routine cashPlusButton::CountTo(int, int) { co_return; }

}  // namespace rescue
