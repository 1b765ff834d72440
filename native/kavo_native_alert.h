#pragma once
// The phone's native alert box, as the package uses it. On Linux there is no native popup: the
// message becomes an information line of the engine log, whatever the debug log gate says,
// since the player is meant to see it.
#include <string_view>

namespace kavo {

struct NativeAlert {
  // Writes "Native alert: " + msg.
  static void Show(std::string_view msg);
};

}  // namespace kavo
