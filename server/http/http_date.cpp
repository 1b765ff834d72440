/*
 * Converts between time_t and HTTP date text by way of a std::tm in UTC. The name tables start at
 * 0 as std::tm counts do, so formatting indexes them directly and parsing searches the months for
 * an index. Parsing tries three layouts in turn and checks the fields once one has matched.
 */
#include "server/http/http_date.h"

#include <cstdio>
#include <cstring>

namespace rescue::server::http {

namespace {

constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The match is exact, case included; -1 makes ParseHttpDate refuse the date.
int MonthIndex(const char* name) {
  for (int i = 0; i < 12; ++i)
    if (std::strcmp(name, kMonths[i]) == 0) return i;
  return -1;
}

}  // namespace

std::string FormatHttpDate(std::time_t when) {
  std::tm t{};
  gmtime_r(&when, &t);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[t.tm_wday % 7], t.tm_mday, kMonths[t.tm_mon % 12],
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

std::optional<std::time_t> ParseHttpDate(std::string_view text) {
  if (text.size() >= 64) return std::nullopt;
  const std::string line(text);
  std::tm t{};
  char month[4] = {};
  char day[10] = {};
  char zone[4] = {};
  int used = 0;
  // "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994"
  if (std::sscanf(line.c_str(), "%3s, %2d %3s %4d %2d:%2d:%2d %3s%n", day, &t.tm_mday, month, &t.tm_year, &t.tm_hour, &t.tm_min,
                  &t.tm_sec, zone, &used) == 8 &&
      std::strcmp(zone, "GMT") == 0) {
    t.tm_year -= 1900;
  } else if (std::sscanf(line.c_str(), "%9[A-Za-z], %2d-%3s-%2d %2d:%2d:%2d %3s%n", day, &t.tm_mday, month, &t.tm_year, &t.tm_hour,
                         &t.tm_min, &t.tm_sec, zone, &used) == 8 &&
             std::strcmp(zone, "GMT") == 0) {
    // tm_year counts from 1900: 94 stays 94 (1994), while 24 becomes 124 (2024).
    if (t.tm_year < 70) t.tm_year += 100;
  } else if (std::sscanf(line.c_str(), "%3s %3s %2d %2d:%2d:%2d %4d%n", day, month, &t.tm_mday, &t.tm_hour, &t.tm_min, &t.tm_sec,
                         &t.tm_year, &used) == 7) {
    t.tm_year -= 1900;
  } else {
    return std::nullopt;
  }
  // %n stored how many characters were consumed, so trailing text or an embedded NUL leaves it
  // short of the size.
  if (static_cast<std::size_t>(used) != line.size()) return std::nullopt;
  t.tm_mon = MonthIndex(month);
  // Second 60 is let through for leap seconds.
  if (t.tm_mon < 0 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 60) return std::nullopt;
  return timegm(&t);
}

}  // namespace rescue::server::http
