/*
 * Copies the fixed test message into a string and passes it to the package's alert call.
 */
#include "native/kavo_native_popup_example.h"

#include <string>

#include "package/kavo_native_alert.h"

namespace kavo {

void KavoNativePopup_Example::showPopup() { KavoNativeAlert::showAlertBox(std::string(kTestMessage)); }

}  // namespace kavo
