#include "wallet/cash_math.h"

#include <algorithm>
#include <limits>

namespace rescue::cash {

std::int32_t SaturatingAdd(std::int32_t balance, std::int64_t amount) {
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
  // The amount is first held to the widest step that can matter, so the 64-bit sum never overflows.
  const std::int64_t sum = std::clamp<std::int64_t>(amount, kLowest - kHighest, kHighest - kLowest) + balance;
  return static_cast<std::int32_t>(std::clamp(sum, kLowest, kHighest));
}

}  // namespace rescue::cash
