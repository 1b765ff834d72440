#pragma once
// One HTTP/1.x request as the server reads it: the request line and the header fields, taken
// apart from the bytes up to the blank line. Bodies are not read (the server only reads).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rescue::server::http {

struct HttpRequest {
  std::string method;  // as sent: methods are case-sensitive
  std::string target;  // as sent, query included
  std::string version;  // "HTTP/1.0" or "HTTP/1.1"
  std::string path;  // the target's path, percent-decoded
  std::string query;  // the target after '?', as sent
  std::vector<std::pair<std::string, std::string>> headers;  // names as sent, values trimmed

  // The first field of that name (names compare without case), or nullopt.
  std::optional<std::string_view> Header(std::string_view name) const;
  // Whether a Connection field lists `token` (without case).
  bool ConnectionHas(std::string_view token) const;
  // Whether the client keeps the connection open after this answer: HTTP/1.1 unless it says
  // "close", HTTP/1.0 only when it says "keep-alive".
  bool KeepAlive() const;
};

// Where the request head ends in `bytes`: the offset just past its blank line, or nullopt when
// it has not all arrived. Lines end in CRLF or in a bare LF.
std::optional<std::size_t> HeadEnd(std::string_view bytes);

// Fills `request` from a complete head. Returns 0, or the status that refuses it (400 for a
// malformed request, 505 for another protocol version); method and target are filled as far as
// they could be read, for the log.
int ParseHead(std::string_view head, HttpRequest& request);

// "%41" to "A"; a broken escape stays as written. With `plusIsSpace` (query parts) '+' reads ' '.
std::string PercentDecode(std::string_view text, bool plusIsSpace);

// The decoded value of the first `key=value` of a query, or nullopt when the key is absent.
std::optional<std::string> QueryValue(std::string_view query, std::string_view key);

// Text compare without case, for field names and tokens.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace rescue::server::http
