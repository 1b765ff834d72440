/*
 * Builds the store links for the menu's rate-us and more-games buttons. RateUsLink and
 * MoreAppsLink choose a path and an identifier by platform, and Page joins them with the
 * identifier percent-encoded. On Linux the identifier first passes through DesktopPage, which can
 * refuse it. An empty string means there is no page to open, so callers must test for it.
 */
#include "menus/store_links.h"

#include <cstdio>

#include "engine/app/log.h"
#include "package/package_identifier.h"

namespace rescue::store {

namespace {
// Only the id is encoded; the path goes in as it is, so it has to be a fixed, well-formed one.
std::string Page(std::string_view path, std::string_view id) {
  return std::string(kStoreAddress) + std::string(path) + "?id=" + UrlEncode(id);
}

// The desktop opens the same web page in its browser; only a plain identifier (letters, digits,
// '.', '_') becomes part of a link handed to it.
std::string DesktopPage(std::string_view path, std::string_view id, std::string_view what) {
  if (!kavo::IsPlainPackageIdentifier(id)) {
    engine::Log::Warning("Store link: the " + std::string(what) + " \"" + std::string(id) +
                         "\" is not a plain identifier; no page opened");
    return {};
  }
  return Page(path, id);
}
}  // namespace

std::string_view ApplicationId() { return RESCUE_APPLICATION_ID; }
std::string_view DeveloperId() { return RESCUE_DEVELOPER_ID; }
std::string_view DeveloperName() { return RESCUE_DEVELOPER_NAME; }

std::string UrlEncode(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    // Where char is signed, a byte such as 0xE9 would be negative and print as FFFFFFE9; the cast
    // makes it %E9.
    const auto u = static_cast<unsigned char>(c);
    const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                            u == '.' || u == '_' || u == '~';
    if (unreserved) {
      out += c;
    } else {
      // Room for the percent sign, two hex digits and the terminating zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      out += hex;
    }
  }
  return out;
}

std::string RateUsLink(engine::Platform platform) {
  switch (platform) {
    case engine::Platform::Android:
      return Page("/store/apps/details", ApplicationId());
    case engine::Platform::WebPlayer:
      return Page("/store/apps/details", engine::Application::identifier());
    case engine::Platform::Linux:
      return DesktopPage("/store/apps/details", ApplicationId(), "application identifier");
    default:
      return {};
  }
}

std::string MoreAppsLink(engine::Platform platform) {
  switch (platform) {
    case engine::Platform::Android:
      return Page("/store/apps/dev", DeveloperId());
    case engine::Platform::WebPlayer:
      // A name may hold spaces or an ampersand, which UrlEncode in Page keeps inside the id
      // parameter.
      return Page("/store/apps/developer", DeveloperName());
    case engine::Platform::Linux:
      return DesktopPage("/store/apps/dev", DeveloperId(), "developer number");
    default:
      return {};
  }
}

}  // namespace rescue::store
