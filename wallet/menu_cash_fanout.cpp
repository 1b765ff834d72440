#include "wallet/menu_cash_fanout.h"

namespace rescue {

void CountMenuScreensUp(int) {}

}  // namespace rescue
