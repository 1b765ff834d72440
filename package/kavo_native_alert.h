#pragma once
// The phone's native alert box, as the package uses it: KavoNativeAlert::showAlertBox hands the
// message to the native side (KavoNativeAlertAndroid), which creates a native popup object and
// shows the alert through it. On Linux the native side is the stand-in of sdks/native_popup.h:
// the window draws a dismissable box, and every alert writes "Native alert: " + message to the
// engine log, whatever the debug log gate says, since the player is meant to see it.
#include <memory>
#include <string>
#include <string_view>

#include "sdks/native_popup.h"

namespace kavo {

struct KavoNativeAlert {
  static void showAlertBox(std::string msg);
};

struct KavoNativeAlertAndroid {
  // The most recently created native popup object.
  static inline std::shared_ptr<sdks::NativePopup> nativePopup;
  static void showAlertBox(std::string msg);
};

// The name the ads manager uses; the same as KavoNativeAlert::showAlertBox.
struct NativeAlert {
  static void Show(std::string_view msg);
};

}  // namespace kavo
