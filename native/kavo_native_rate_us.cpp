#include "native/kavo_native_rate_us.h"

#include "engine/app/application.h"
#include "engine/app/log.h"

namespace kavo {

namespace {
constexpr std::size_t kMaxIdentifierLength = 255;

bool Plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}
}  // namespace

bool KavoNativeRateUs::IsPlainIdentifier(std::string_view identifier) {
  if (identifier.empty() || identifier.size() > kMaxIdentifierLength) return false;
  for (char c : identifier)
    if (!Plain(c)) return false;
  return true;
}

void KavoNativeRateUs::openNativeRateUs() {
  const std::string& identifier = engine::Application::identifier();
  if (!IsPlainIdentifier(identifier)) {
    engine::Log::Warning("KavoNativeRateUs: the package identifier is not a plain identifier "
                         "(letters, digits, '.', '_'); no store page opened");
    return;
  }
  engine::Application::OpenURL(std::string(kStorePrefix) + identifier);
}

}  // namespace kavo
