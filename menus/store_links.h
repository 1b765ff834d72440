#pragma once
// The store pages the main menu opens: the game's own page (rate us) and the maker's developer
// page (more games). The application identifier, the developer number and the developer name are
// build settings (RESCUE_APPLICATION_ID, RESCUE_DEVELOPER_ID, RESCUE_DEVELOPER_NAME).
#include <string>
#include <string_view>

#include "engine/app/application.h"

namespace rescue::store {

inline constexpr std::string_view kStoreAddress = "https://play.google.com";

// The build's store identifiers.
std::string_view ApplicationId();
std::string_view DeveloperId();
std::string_view DeveloperName();

// Percent-encodes everything but the unreserved characters (letters, digits, - . _ ~), so that a
// value cannot add or change query parameters: "Kavo Games & Co" -> "Kavo%20Games%20%26%20Co".
std::string UrlEncode(std::string_view value);

// The game's store page on `platform`, or empty where there is no store to open. Android and the
// desktop (Linux, where the browser shows the web page) name the build's application
// identifier, the web player the identifier the running app reports.
std::string RateUsLink(engine::Platform platform);
// The maker's page on `platform`: by developer number on Android and the desktop, by name on the
// web player. On the desktop a value that is not a plain identifier gives no link (and a warning).
std::string MoreAppsLink(engine::Platform platform);

}  // namespace rescue::store
