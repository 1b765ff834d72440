/*
 * Splits a web address with curl's own URL parser and normalises the parts for comparison.
 * ParseWebUrl() refuses anything but http and https and lower-cases scheme and host, which is the
 * form IsLoopbackHost() expects.
 */
#include "engine/web/url_parts.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {

namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::optional<std::string> Part(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text) return std::nullopt;
  // Copied because curl allocated the text and wants it back through curl_free.
  std::string value(text);
  curl_free(text);
  return value;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::optional<UrlParts> ParseWebUrl(std::string_view url) {
  std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
  if (!handle) return std::nullopt;
  const std::string text(url);
  // Without flags curl guesses no scheme, so "example.com/a" is refused.
  if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto scheme = Part(handle.get(), CURLUPART_SCHEME);
  auto host = Part(handle.get(), CURLUPART_HOST);
  auto port = Part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  auto path = Part(handle.get(), CURLUPART_PATH);
  if (!scheme || !host || !port || host->empty()) return std::nullopt;
  UrlParts parts;
  parts.scheme = Lower(*scheme);
  if (parts.scheme != "http" && parts.scheme != "https") return std::nullopt;
  parts.host = Lower(*host);
  parts.port = std::strtol(port->c_str(), nullptr, 10);
  parts.path = path && !path->empty() ? *path : "/";
  return parts;
}

bool IsLoopbackHost(std::string_view host) {
  return host == "127.0.0.1" || host == "[::1]" || host == "::1" || host == "localhost";
}

}  // namespace engine
