/*
 * Joins a fixed label and the message into one information line of the engine log.
 */
#include "native/kavo_native_alert.h"

#include <string>

#include "engine/app/log.h"

namespace kavo {

void NativeAlert::Show(std::string_view msg) {
  std::string line = "Native alert: ";
  line += msg;
  engine::Log::Info(line);
}

}  // namespace kavo
