#pragma once
// Arithmetic on the cash balance, shared by everything that credits or charges it. The balance is
// a 32-bit stored integer: a credit must never wrap it round to a negative number, and a price
// below zero would turn a purchase into a credit.
#include <cstdint>

namespace rescue::cash {

// balance + amount, held within the 32-bit range (a huge credit stops at the largest value).
std::int32_t SaturatingAdd(std::int32_t balance, std::int64_t amount);

// Whether `price` can be paid from `balance`. A negative price is refused with a warning line
// that names `what` is being bought.
bool CanPay(std::int32_t balance, std::int32_t price, const char* what);

}  // namespace rescue::cash
