#include "menus/cash_counter.h"

#include <string>

#include "engine/app/log.h"
#include "engine/core/game_object.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "game/state/pref_keys.h"

namespace rescue {

namespace {

// One step from `value` towards `to`, never past it, so that any amount ends on the balance.
int StepTowards(int value, int to) {
  if (value < to) return to - value < CashCounter::kStep ? to : value + CashCounter::kStep;
  return value - to < CashCounter::kStep ? to : value - CashCounter::kStep;
}

// The balance before an addition of `amount` that left `balance`; held within range.
int BalanceBefore(int balance, int amount) {
  const long long before = static_cast<long long>(balance) - amount;
  if (before < INT32_MIN) return INT32_MIN;
  if (before > INT32_MAX) return INT32_MAX;
  return static_cast<int>(before);
}

}  // namespace

CashCounter::CashCounter(engine::Component& owner, bool logBalances) : owner_(owner), logBalances_(logBalances) {}

void CashCounter::Update_Cash(int addCash, engine::Text* playerCash, engine::AudioSource* coin_Adding_Sound) {
  engine::Time::SetTimeScale(1);
  cash = engine::Prefs::GetInt(keys::kTotalStars, 0);
  if (logBalances_) engine::Log::Info("Cash!!!: " + std::to_string(cash));
  temp_Cash = addCash;
  if (!owner_.gameObject().activeInHierarchy()) {
    // The engine runs no routine on an inactive object; the screen shows the balance when it opens.
    engine::Log::Info(owner_.TypeName() + ": cash count skipped, " + owner_.gameObject().name + " is not active");
    return;
  }
  if (!playerCash) engine::Log::Warning(owner_.TypeName() + ": playerCash is not set; the cash count shows nothing");
  const std::uint64_t number = ++started_;
  ++running_;
  owner_.StartRoutine(Cash_Animation(number, BalanceBefore(cash, addCash), cash, playerCash, coin_Adding_Sound));
}

engine::Routine CashCounter::Cash_Animation(std::uint64_t count, int from, int to, engine::Ref<engine::Text> text,
                                            engine::Ref<engine::AudioSource> sound) {
  // Leaves the running count even when the owner stops the routine midway.
  struct Running {
    CashCounter& counter;
    std::uint64_t count;
    ~Running() {
      --counter.running_;
      if (counter.showing_ == count) counter.stepping_ = false;
    }
  } running{*this, count};

  engine::Time::SetTimeScale(1);
  co_await engine::Seconds(kDelaySeconds);
  engine::Time::SetTimeScale(1);
  // A later count that already took over the text owns the end; this one gives way.
  if (showing_ > count) co_return;
  // Taking over from a count that is still stepping: go on from the value on screen, so the text
  // never jumps back.
  add_Cash = stepping_ ? add_Cash : from;
  showing_ = count;
  stepping_ = true;
  engine::Log::Info("Add Cash: " + std::to_string(add_Cash));
  while (add_Cash != to) {
    engine::Time::SetTimeScale(1);
    co_await engine::Seconds(kStepSeconds);
    if (showing_ != count) co_return;
    if (auto* coin = sound.Get()) coin->Play();
    add_Cash = StepTowards(add_Cash, to);
    engine::Time::SetTimeScale(1);
    if (auto* shown = text.Get()) shown->text = std::to_string(add_Cash);
  }
  if (auto* coin = sound.Get()) coin->Stop();
  if (engine::Audio::paused()) engine::Audio::SetPaused(false);
  if (logBalances_) engine::Log::Info("Player_Cash: " + std::to_string(engine::Prefs::GetInt(keys::kTotalStars, 0)));
}

}  // namespace rescue
