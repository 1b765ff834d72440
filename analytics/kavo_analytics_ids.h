#pragma once
// The analytics networks' ids, as the analytics document (or the scene) gives them. The analytics
// manager owns them; a new configuration replaces them whole. OneSignal's is kept and used by
// nothing.
#include <optional>
#include <string>

namespace kavo {

struct KavoAdAnalyticsIDS {
  std::optional<std::string> _FlurryID;
  std::optional<std::string> _OneSignalID;
};

}  // namespace kavo
