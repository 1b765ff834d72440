#include "wallet/cash_plus_button.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/kavo_ads.h"
#include "analytics/kavo_analytics.h"
#include "engine/app/log.h"
#include "game/state/constant.h"
#include "wallet/cash_bundles_manager.h"
#include "menus/menu_steps.h"

namespace rescue {

namespace {

std::string Dollars(long long amount) { return std::to_string(amount) + "$"; }

// The amount a display shows: its text without the "$" at either end, as a decimal integer.
bool ReadShown(std::string_view shown, int& amount) {
  while (!shown.empty() && shown.front() == '$') shown.remove_prefix(1);
  while (!shown.empty() && shown.back() == '$') shown.remove_suffix(1);
  const char* end = shown.data() + shown.size();
  auto [at, error] = std::from_chars(shown.data(), end, amount);
  return error == std::errc() && at == end && !shown.empty();
}

// Step `i` of 20 between the two amounts, computed in single precision as the display always has,
// and held in range so that the conversion back is defined.
long long StepValue(int prevCash, int newCash, int i) {
  const float difference = static_cast<float>(static_cast<std::int64_t>(newCash) - prevCash);
  const double value = static_cast<double>(prevCash) + static_cast<double>(difference * static_cast<float>(i) /
                                                                             cashPlusButton::kSteps);
  return static_cast<long long>(std::clamp(value, -2147483648.0, 2147483647.0));
}

}  // namespace

std::vector<engine::Ref<cashPlusButton>> cashPlusButton::instances;

void cashPlusButton::Awake() {
  if (!cashText) engine::Log::Warning("cashPlusButton: " + gameObject().Path() + " has no cashText; it shows nothing");
  addInList(this);
  refreshSt(false);
}

void cashPlusButton::OnApplicationQuit() { instances.clear(); }

void cashPlusButton::refreshSt(bool val) {
  // A refresh may start routines but never creates displays, so the list holds still.
  for (const engine::Ref<cashPlusButton>& entry : instances)
    if (cashPlusButton* display = entry.Get(); display && display->cashText) display->refreshCash(val);
}

void cashPlusButton::addInList(cashPlusButton* obj) {
  std::erase_if(instances, [](const engine::Ref<cashPlusButton>& entry) { return !entry; });
  if (!obj) return;
  if (std::find(instances.begin(), instances.end(), engine::Ref<cashPlusButton>(obj)) == instances.end())
    instances.emplace_back(obj);
}

void cashPlusButton::refreshCash(bool val) {
  engine::Text* text = cashText.Get();
  if (!text) return;
  if (!val) {
    text->text = Dollars(getCash());
    return;
  }
  int shown = 0;
  if (!ReadShown(text->text, shown)) {
    engine::Log::Warning("cashPlusButton: " + gameObject().Path() + " shows \"" + text->text +
                         "\", not an amount; it shows the balance at once");
    text->text = Dollars(getCash());
    return;
  }
  incWithAnim(shown, getCash());
}

int cashPlusButton::getCash() const { return Constant::GetTotalStars(); }

void cashPlusButton::incWithAnim(int prevCash, int newCash) {
  if (!gameObject().activeInHierarchy()) {
    // No routine runs on an inactive display; it shows the end value straight away instead.
    if (engine::Text* text = cashText.Get()) text->text = Dollars(newCash);
    return;
  }
  StartRoutine(CountTo(prevCash, newCash));
}

engine::Routine cashPlusButton::CountTo(int prevCash, int newCash) {
  co_await engine::Seconds(kDelaySeconds);
  for (int i = 0; i < kSteps; ++i) {
    co_await engine::Seconds(kStepSeconds);
    if (engine::Text* text = cashText.Get()) text->text = Dollars(StepValue(prevCash, newCash, i));
  }
  // The last step stays up for its 0.025 s too before the end value replaces it.
  co_await engine::Seconds(kStepSeconds);
  if (engine::Text* text = cashText.Get()) text->text = Dollars(newCash);
}

void cashPlusButton::zCashBundles() { cashBundlesManager::showCashBundle(); }

void cashPlusButton::panelOff() {
  if (engine::GameObject* popup = popup_confirmation.Get()) popup->SetActive(false);
}

void cashPlusButton::zWatchVideo() {
  kavo::Ads::ShowRewardedVideo(kavo::PlaceholderName::MainMenuRewarded,
                               menu::PayOnce<cashPlusButton>(*this, "cashPlusButton video", [](cashPlusButton& display) {
                                 display.giveReward();
                               }));
  kavo::Analytics::LogEvent(kavo::KavoAnalyticsEvent::WatchVideoEarnCoins);
}

void cashPlusButton::giveReward() {
  if (!cashBundlesManager::addCash(kVideoReward)) {
    cashBundlesManager::popub_message(cashBundlesManager::kNotStoredMessage);
    return;
  }
  if (message_to_show.empty()) message_to_show = kDefaultMessage;
  cashBundlesManager::popub_message(message_to_show);
}

}  // namespace rescue
