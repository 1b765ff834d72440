// HTTP dates written in the preferred form and read in all three forms clients send.
#include "server/http/http_date.h"

#include <gtest/gtest.h>

namespace {

using rescue::server::http::FormatHttpDate;
using rescue::server::http::ParseHttpDate;

TEST(HttpDateTest, WritesThePreferredFormAndReadsEveryForm) {
  EXPECT_EQ(FormatHttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
  // All three forms of the same moment must give the same number, which includes reading the
  // two-digit year 94 as 1994. A zone other than GMT, an unknown month or text after the date
  // gives nullopt rather than a guess.
  const struct {
    const char* text;
    std::optional<std::time_t> when;
  } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
      {"Sun Nov  6 08:49:37 1994", 784111777},
      {"Sun, 06 Nov 1994 08:49:37 CET", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 GMT and more", std::nullopt},
      {"Sun, 06 Foo 1994 08:49:37 GMT", std::nullopt},
      {"yesterday", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHttpDate(c.text), c.when) << c.text;
}

}  // namespace
