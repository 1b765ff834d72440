/*
 * Joins paths to the base address, tells which URLs fall under it and explains why a base is
 * refused. All three read baseUrl afresh on each call, so a changed base takes effect at once.
 */
#include "engine/web/config_server.h"

#include "engine/web/url_parts.h"

namespace engine {

namespace {

// Makes prefix checks stop at whole path segments: "/cfg" becomes "/cfg/", which covers "/cfg/a"
// and "/cfg" itself but not "/cfg2".
std::string WithTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string ConfigServer::Url(std::string_view path) {
  std::string url = baseUrl;
  while (!url.empty() && url.back() == '/') url.pop_back();
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  url += '/';
  url += path;
  return url;
}

bool ConfigServer::Covers(std::string_view url) {
  const auto base = ParseWebUrl(baseUrl);
  if (!base) {
    // Url("") yields the base ending in one slash, the same start that every address built by Url
    // has.
    const std::string prefix = Url("");
    return url.substr(0, prefix.size()) == prefix;
  }
  const auto target = ParseWebUrl(url);
  if (!target) return false;
  if (target->scheme != base->scheme || target->host != base->host || target->port != base->port) return false;
  const std::string under = WithTrailingSlash(base->path);
  return WithTrailingSlash(target->path).compare(0, under.size(), under) == 0;
}

std::optional<std::string> ConfigServer::Refusal() {
  const auto base = ParseWebUrl(baseUrl);
  const std::string rule = ": it must be an https address (http only for 127.0.0.1, ::1 or localhost)";
  if (!base) return "Refused the configuration server address " + baseUrl + rule;
  if (base->scheme == "https" || IsLoopbackHost(base->host)) return std::nullopt;
  return "Refused the configuration server address " + baseUrl + rule;
}

}  // namespace engine
