/*
 * Both logging calls end in Write, which looks up the gate, leaves if there is none or it is off,
 * and otherwise picks the log level from the error flag.
 */
#include "package/kavo_logs_manager.h"

#include <string>

#include "engine/app/log.h"
#include "package/kavo_scene_lookup.h"

namespace kavo {

namespace {
engine::Ref<KavoLogsManager> gInstance;
}  // namespace

KavoLogsManager* KavoLogsManager::instance() { return detail::RecordedOrFound(gInstance); }

void KavoLogsManager::DebugLog(const engine::Object& thisClass, std::string_view logstring) {
  Write(false, thisClass, logstring);
}

void KavoLogsManager::DebugLogError(const engine::Object& thisClass, std::string_view logsstring) {
  Write(true, thisClass, logsstring);
}

void KavoLogsManager::Write(bool error, const engine::Object& thisClass, std::string_view message) {
  // Looked up for each line, so a log call can itself record a gate found in the scenes and keep
  // its root object across scene loads.
  const KavoLogsManager* gate = instance();
  if (!gate || !gate->_DebugLog) return;
  std::string line = "KavoLogsManager: " + thisClass.TypeName() + ": ";
  line += message;
  if (error) {
    engine::Log::Error(line);
  } else {
    engine::Log::Info(line);
  }
}

}  // namespace kavo
