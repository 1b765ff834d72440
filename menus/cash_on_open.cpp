/*
 * Refreshes a cash text with the current star total on activation.
 */
#include "menus/cash_on_open.h"

#include <string>

#include "game/state/constant.h"

namespace rescue {

void CashOnOpen::OnEnable() {
  if (cashText) cashText->text = std::to_string(Constant::GetTotalStars());
}

}  // namespace rescue
