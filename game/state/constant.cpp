#include "game/state/constant.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/settings/stored_change.h"
#include "engine/settings/prefs.h"
#include "game/state/pref_keys.h"

namespace rescue {

int Constant::SelectedMode = 1;

bool Constant::IsSoundOn() { return engine::Prefs::GetInt(keys::kIsSoundOn, 0) == 0; }

bool Constant::IsMusicOn() { return engine::Prefs::GetInt(keys::kIsMusicOn, 0) == 0; }

void Constant::Initialize() {
  if (!engine::Prefs::HasKey(keys::kTotalLevelsUnlock)) engine::Prefs::SetInt(keys::kTotalLevelsUnlock, 1);
}

int Constant::GetTotalLevelsUnlock() {
  Initialize();
  return engine::Prefs::GetInt(keys::kTotalLevelsUnlock, 1);
}

void Constant::SetTotalLevelsUnlock() {
  // Compared before adding: a stored count at the top of the range must not wrap.
  const int unlocked = GetTotalLevelsUnlock();
  if (unlocked >= kLevelsMode0) return;
  engine::Prefs::SetInt(keys::kTotalLevelsUnlock, unlocked + 1);
}

int Constant::GetTotalStars() { return engine::Prefs::GetInt(keys::kTotalStars, 0); }

bool Constant::SetTotalStars(int newCount) {
  const engine::StoredChange change("cash of " + std::to_string(newCount));
  if (!change.Began()) return false;
  // Saturates instead of wrapping: a balance edited by hand near the limit must not turn negative.
  const std::int64_t sum = std::int64_t{GetTotalStars()} + newCount;
  const auto clamped = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max());
  engine::Prefs::SetInt(keys::kTotalStars, static_cast<std::int32_t>(clamped));
  engine::Prefs::Save();
  return true;
}

}  // namespace rescue
