#pragma once
// The package's debug log gate: every line of the ads, analytics and cross-promotion components
// goes through it, and is written to the engine log only while `_DebugLog` is on. A line reads
// "KavoLogsManager: " + the source's type name + ": " + the message.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kavo {

class KavoLogsManager : public engine::Component {
 public:
  bool _DebugLog = false;  // set with the scene

  // The recorded gate; when none is alive, the first one in the loaded scenes, which is then
  // recorded and kept across scene loads. Null when the scenes hold none.
  static KavoLogsManager* instance();

  // An information / error line on behalf of `thisClass`. Without a gate in the loaded scenes
  // nothing is written and the caller goes on.
  static void DebugLog(const engine::Object& thisClass, std::string_view logstring);
  static void DebugLogError(const engine::Object& thisClass, std::string_view logsstring);

 private:
  static void Write(bool error, const engine::Object& thisClass, std::string_view message);
};

}  // namespace kavo
