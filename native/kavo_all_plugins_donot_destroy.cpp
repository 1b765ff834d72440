#include "native/kavo_all_plugins_donot_destroy.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace kavo {

void KavoAllPluginsDonotDestroy::Start() {
  if (engine::Engine* current = engine::Engine::TryCurrent()) current->DontDestroyOnLoad(&gameObject());
}

}  // namespace kavo
