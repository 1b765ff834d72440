#include "wallet/cash_bundles_manager.h"

#include "wallet/in_app_game_cont.h"

namespace rescue {

noParDelegate cashBundlesManager::refreshDelegate;
engine::Ref<cashBundlesManager> cashBundlesManager::instance;
std::string cashBundlesManager::CASH_STR = "TotalStars";

void cashBundlesManager::Awake() {}
void cashBundlesManager::Start() {}
void cashBundlesManager::addCash(int) {}
void cashBundlesManager::setCash(int) {}
int cashBundlesManager::getCash() { return 0; }
void cashBundlesManager::showCashBundle() {}
void cashBundlesManager::hideCashBundleS() {}
void cashBundlesManager::setRefreshDelegate(noParDelegate) {}
void cashBundlesManager::popub_message(const std::string&) {}
void cashBundlesManager::showHideCashBundle(bool) {}
void cashBundlesManager::hideCashBundle() {}
void cashBundlesManager::allRefreshes() {}
void cashBundlesManager::Update_Cash(int) {}

}  // namespace rescue
