/*
 * Both entry points lead to the Android struct, which takes the context from the current activity,
 * makes a new popup object and shows the message through it.
 */
#include "package/kavo_native_alert.h"

#include <utility>

namespace kavo {

void KavoNativeAlert::showAlertBox(std::string msg) { KavoNativeAlertAndroid::showAlertBox(std::move(msg)); }

void KavoNativeAlertAndroid::showAlertBox(std::string msg) {
  sdks::NativeActivity& activity = sdks::NativeActivity::currentActivity();
  const sdks::ApplicationContext context = activity.getApplicationContext();
  // Each alert replaces the shared pointer; an earlier popup lives on only if something else holds
  // it.
  nativePopup = std::make_shared<sdks::NativePopup>();
  nativePopup->showAlertBox(context, std::move(msg));
}

void NativeAlert::Show(std::string_view msg) { KavoNativeAlert::showAlertBox(std::string(msg)); }

}  // namespace kavo
