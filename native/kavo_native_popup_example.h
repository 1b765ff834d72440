#pragma once
// The package's native alert demo: its button shows the phone's native alert with a fixed test
// message.
#include <string_view>

#include "engine/core/component.h"

namespace kavo {

class KavoNativePopup_Example : public engine::Component {
 public:
  static constexpr std::string_view kTestMessage = "This is a test of the native popup.";
  void showPopup();
};

}  // namespace kavo
