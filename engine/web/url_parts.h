#pragma once
// The parts of a web address that decide where a request goes, read the way curl reads them,
// so that what we check is what curl will connect to ("http://127.0.0.1@example.com/" goes to
// example.com).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // lower case; an IPv6 address keeps its brackets, e.g. "[::1]"
  long port = 0;       // the scheme's default when the address names none
  std::string path;    // at least "/"
};

// Nullopt when the text is no absolute http or https address.
std::optional<UrlParts> ParseWebUrl(std::string_view url);

// 127.0.0.1, ::1 or localhost: the machine's own servers.
bool IsLoopbackHost(std::string_view host);

}  // namespace engine
