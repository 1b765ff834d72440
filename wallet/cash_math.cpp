#include "wallet/cash_math.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/app/log.h"

namespace rescue::cash {

std::int32_t SaturatingAdd(std::int32_t balance, std::int64_t amount) {
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
  // Both operands fit in 33 bits, so the 64-bit sum is exact before it is held in range.
  const std::int64_t sum = std::clamp<std::int64_t>(amount, kLowest - kHighest, kHighest - kLowest) + balance;
  return static_cast<std::int32_t>(std::clamp(sum, kLowest, kHighest));
}

bool CanPay(std::int32_t balance, std::int32_t price, const char* what) {
  if (price < 0) {
    engine::Log::Warning(std::string(what) + " has the price " + std::to_string(price) +
                         "; a negative price is refused");
    return false;
  }
  return balance >= price;
}

}  // namespace rescue::cash
