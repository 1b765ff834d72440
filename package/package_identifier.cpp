/*
 * Accepts a name only if its length and each of its characters pass.
 */
#include "package/package_identifier.h"

namespace kavo {

bool IsPlainPackageIdentifier(std::string_view packageName) {
  if (packageName.empty() || packageName.size() > kMaxPackageIdentifierLength) return false;
  for (const char c : packageName) {
    // Explicit ASCII ranges keep the result independent of the locale, unlike std::isalnum.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    if (!plain) return false;
  }
  return true;
}

}  // namespace kavo
