/*
 * Reads a single byte range and fits it to the file's size, keeping kUnsatisfiable for a
 * well-formed range that covers no byte and giving kWhole for text it cannot use.
 */
#include "server/http/byte_ranges.h"

#include <charconv>
#include <optional>

#include "server/http/http_request.h"

namespace rescue::server::http {

namespace {

std::optional<std::uint64_t> Number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The digits must fill the text: "12x" stops early, and a value beyond 64 bits sets ec.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

ByteRange ReadRange(std::string_view field, std::uint64_t size) {
  const ByteRange whole;
  const std::size_t equals = field.find('=');
  if (equals == std::string_view::npos || !EqualsNoCase(Trim(field.substr(0, equals)), "bytes")) return whole;
  const std::string_view rangeText = Trim(field.substr(equals + 1));
  if (rangeText.find(',') != std::string_view::npos) return whole;
  const std::size_t dash = rangeText.find('-');
  if (dash == std::string_view::npos) return whole;
  const std::string_view from = Trim(rangeText.substr(0, dash));
  const std::string_view to = Trim(rangeText.substr(dash + 1));
  ByteRange range{ByteRange::kPart, 0, 0};
  if (from.empty()) {  // "-N": the last N bytes
    const auto suffix = Number(to);
    if (!suffix) return whole;
    if (*suffix == 0 || size == 0) return {ByteRange::kUnsatisfiable, 0, 0};
    // A suffix longer than the file means all of it: "-500" gives 500-999 of 1000 bytes, but 0-199
    // of 200.
    range.first = *suffix >= size ? 0 : size - *suffix;
    range.last = size - 1;
    return range;
  }
  const auto first = Number(from);
  if (!first) return whole;
  // Guards against 0 - 1 wrapping around; an empty file is then refused below, whatever `first`
  // is.
  std::uint64_t last = size == 0 ? 0 : size - 1;
  if (!to.empty()) {
    const auto end = Number(to);
    if (!end || *end < *first) return whole;
    // An end past the file is cut back: "900-5000" of 1000 bytes gives 900-999.
    if (*end < last) last = *end;
  }
  if (*first >= size) return {ByteRange::kUnsatisfiable, 0, 0};
  range.first = *first;
  range.last = last;
  return range;
}

}  // namespace rescue::server::http
