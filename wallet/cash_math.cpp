#include "wallet/cash_math.h"

namespace rescue::cash {

std::int32_t SaturatingAdd(std::int32_t balance, std::int64_t amount) { return static_cast<std::int32_t>(balance + amount); }
bool CanPay(std::int32_t balance, std::int32_t price, const char*) { return balance >= price; }

}  // namespace rescue::cash
