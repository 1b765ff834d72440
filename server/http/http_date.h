#pragma once
// Dates as HTTP writes them ("Sun, 06 Nov 1994 08:49:37 GMT"), independent of the locale.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace rescue::server::http {

std::string FormatHttpDate(std::time_t when);
// The preferred form above, and the two older forms clients may still send; nullopt otherwise.
std::optional<std::time_t> ParseHttpDate(std::string_view text);

}  // namespace rescue::server::http
