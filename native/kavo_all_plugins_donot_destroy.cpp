#include "native/kavo_all_plugins_donot_destroy.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace kavo {

void KavoAllPluginsDonotDestroy::Start() {
  // A later scene's copy of the root removes itself in its first frame; it is not kept.
  if (gameObject().pendingDestroy()) return;
  if (engine::Engine* current = engine::Engine::TryCurrent()) current->DontDestroyOnLoad(&gameObject());
}

}  // namespace kavo
