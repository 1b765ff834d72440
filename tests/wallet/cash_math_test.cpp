#include "wallet/cash_math.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace rescue::cash {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();

struct Case {
  std::int32_t balance;
  std::int64_t amount;
  std::int32_t expected;
};

TEST(CashMath, CreditsAndDebitsStayWithinTheBalanceRange) {
  const Case cases[] = {
      {250, 100, 350},
      {1000, -1000, 0},
      {0, -50, -50},             // a debit below zero is the caller's business, not a wrap
      {kMax - 50, 100, kMax},    // a credit stops at the largest balance
      {kMax, 1, kMax},
      {kMax, kHuge, kMax},
      {kMin + 10, -100, kMin},   // and a debit at the smallest
      {kMin, -kHuge, kMin},
      {kMax, -kHuge, kMin},
      {kMin, kHuge, kMax},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SaturatingAdd(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;
}

}  // namespace
}  // namespace rescue::cash
