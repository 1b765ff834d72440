#pragma once
// The rate-us helper of the package: opens the store app's page of this app,
// "market://details?id=" + the application's package identifier, through the engine's link
// opener. An identifier that is not a plain one (letters, digits, '.' and '_') never reaches a
// link: it is skipped with a warning line. The game's own rate-us buttons do not use it.
#include <string>
#include <string_view>

namespace kavo {

struct KavoNativeRateUs {
  static constexpr std::string_view kStorePrefix = "market://details?id=";

  static void openNativeRateUs();

  // True for a non-empty identifier of at most 255 characters, each an ASCII letter or digit,
  // '.' or '_': nothing that could add a query, a fragment or another scheme to a link.
  static bool IsPlainIdentifier(std::string_view identifier);
};

}  // namespace kavo
