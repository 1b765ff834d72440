#pragma once
// Arithmetic on the cash balance. The balance is a 32-bit stored integer: a credit must never
// wrap it round to a negative number.
#include <cstdint>

namespace rescue::cash {

// balance + amount, held within the 32-bit range (a huge credit stops at the largest value).
std::int32_t SaturatingAdd(std::int32_t balance, std::int64_t amount);

}  // namespace rescue::cash
