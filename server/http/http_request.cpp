/*
 * Finds the end of a request head in raw bytes, takes the head apart into an HttpRequest, and
 * answers questions about the result. HeadEnd works on whatever has arrived so far; ParseHead then
 * expects the bytes up to the offset it returned and copies what it keeps, so the buffer can be
 * reused afterwards. The header lookups and the query lookup work on those copies, and the lookups
 * by name share one comparison without case.
 */
#include "server/http/http_request.h"

#include <cctype>

namespace rescue::server::http {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool IsTokenChar(unsigned char c) {
  return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The casts matter: std::tolower is undefined for a negative char, which a byte above 0x7f can be.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The view points into `headers`, so it holds only while the request lives and its fields are
// unchanged.
std::optional<std::string_view> HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (EqualsNoCase(key, name)) return std::string_view(value);
  return std::nullopt;
}

// Looks through each Connection field and each comma-separated item in it, so "Upgrade, close"
// matches "close".
bool HttpRequest::ConnectionHas(std::string_view token) const {
  for (const auto& [key, value] : headers) {
    if (!EqualsNoCase(key, "Connection")) continue;
    std::string_view list(value);
    while (!list.empty()) {
      const std::size_t comma = list.find(',');
      if (EqualsNoCase(Trim(list.substr(0, comma)), token)) return true;
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
  }
  return false;
}

bool HttpRequest::KeepAlive() const {
  if (version == "HTTP/1.0") return ConnectionHas("keep-alive");
  return !ConnectionHas("close");
}

// Keeps no state between calls and scans from the start each time. For "GET / HTTP/1.1\r\n\r\n"
// the request line takes 16 bytes and the blank line two, so the result is 18.
std::optional<std::size_t> HeadEnd(std::string_view bytes) {
  // Blank lines before the request line are skipped, as clients may send one after a body.
  std::size_t lineStart = 0;
  while (lineStart < bytes.size() && (bytes[lineStart] == '\r' || bytes[lineStart] == '\n')) ++lineStart;
  bool first = true;
  for (std::size_t at = lineStart; at < bytes.size(); ++at) {
    if (bytes[at] != '\n') continue;
    std::string_view line = bytes.substr(lineStart, at - lineStart);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() && !first) return at + 1;
    first = false;
    lineStart = at + 1;
  }
  return std::nullopt;
}

int ParseHead(std::string_view head, HttpRequest& request) {
  while (!head.empty() && (head.front() == '\r' || head.front() == '\n')) head.remove_prefix(1);
  std::size_t lineEnd = head.find('\n');
  std::string_view line = head.substr(0, lineEnd);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

  const std::size_t firstSpace = line.find(' ');
  request.method = std::string(line.substr(0, firstSpace));
  if (firstSpace == std::string_view::npos) return 400;
  const std::size_t secondSpace = line.find(' ', firstSpace + 1);
  // Without a second space the count is far past the end and substr clips it, so the target takes
  // the rest of the line before the 400 below.
  request.target = std::string(line.substr(firstSpace + 1, secondSpace - firstSpace - 1));
  if (secondSpace == std::string_view::npos) return 400;
  request.version = std::string(line.substr(secondSpace + 1));
  if (request.method.empty() || request.target.empty()) return 400;
  for (const char c : request.method)
    if (!IsTokenChar(static_cast<unsigned char>(c))) return 400;
  for (const char c : request.target)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return 400;
  if (request.version.rfind("HTTP/", 0) != 0) return 400;
  // The prefix is checked first, so "FTP/1.1" gives 400 and "HTTP/2.0" gives 505.
  if (request.version != "HTTP/1.1" && request.version != "HTTP/1.0") return 505;

  // The split comes before the decoding, so an escaped '?' cannot start a query: "/a%3Fb?c=1"
  // gives the path "/a?b" and the query "c=1". The decoded path can hold any byte, '/' and NUL
  // included.
  const std::size_t question = request.target.find('?');
  if (question != std::string::npos) request.query = request.target.substr(question + 1);
  request.path = PercentDecode(std::string_view(request.target).substr(0, question), false);
  if (request.target.front() != '/') return 400;

  // Runs until the blank line or the end of the text, so a request line alone also parses, with no
  // headers.
  while (lineEnd != std::string_view::npos) {
    head.remove_prefix(lineEnd + 1);
    lineEnd = head.find('\n');
    line = head.substr(0, lineEnd);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return 400;
    const std::string_view name = line.substr(0, colon);
    for (const char c : name)
      if (!IsTokenChar(static_cast<unsigned char>(c))) return 400;  // also refuses "Name :" and folded lines
    request.headers.emplace_back(std::string(name), std::string(Trim(line.substr(colon + 1))));
  }
  return 0;
}

// One pass only: "%2541" becomes "%41", not "A". An escape needs two hex digits after the '%', so
// "%4" at the end and "%zz" are copied unchanged.
std::string PercentDecode(std::string_view text, bool plusIsSpace) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const int high = c == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) {
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      decoded += ' ';
    } else {
      decoded += c;  // a broken escape stays as it was written
    }
  }
  return decoded;
}

// Pairs are split before they are decoded, so "%26" in a value does not end it. With the query
// "x=1&b+c=2" the key "b c" gives "2"; a key written without '=' gives an empty string rather than
// nullopt.
std::optional<std::string> QueryValue(std::string_view query, std::string_view key) {
  while (true) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const std::size_t equals = pair.find('=');
    if (PercentDecode(pair.substr(0, equals), true) == key) {
      if (equals == std::string_view::npos) return std::string();
      return PercentDecode(pair.substr(equals + 1), true);
    }
    if (amp == std::string_view::npos) return std::nullopt;
    query.remove_prefix(amp + 1);
  }
}

}  // namespace rescue::server::http
