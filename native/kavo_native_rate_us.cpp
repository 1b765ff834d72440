/*
 * Builds a store link from the application's identifier and opens it only once the identifier
 * passes the shared plain-identifier check; otherwise a warning line is the only effect.
 */
#include "native/kavo_native_rate_us.h"

#include "engine/app/application.h"
#include "engine/app/log.h"
#include "package/package_identifier.h"

namespace kavo {

bool KavoNativeRateUs::IsPlainIdentifier(std::string_view identifier) { return IsPlainPackageIdentifier(identifier); }

void KavoNativeRateUs::openNativeRateUs() {
  const std::string& identifier = engine::Application::identifier();
  if (!IsPlainIdentifier(identifier)) {
    // Written straight to the engine log, so it appears even while the package's debug log is off.
    engine::Log::Warning("KavoNativeRateUs: the package identifier is not a plain identifier "
                         "(letters, digits, '.', '_'); no store page opened");
    return;
  }
  engine::Application::OpenURL(std::string(kStorePrefix) + identifier);
}

}  // namespace kavo
