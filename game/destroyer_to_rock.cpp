#include "game/destroyer_to_rock.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/time/time.h"

namespace rescue {

// Awake runs when the object is made; Start only on the next frame, so the life is counted from
// Awake to end exactly ten seconds after creation.
void DestroyerToRock::Awake() { bornAt_ = engine::Time::time(); }

void DestroyerToRock::Start() {
  const double left = std::max(0.0, kLifeSeconds - (engine::Time::time() - bornAt_));
  engine::Engine::Current().Destroy(&gameObject(), static_cast<float>(left));
}

}  // namespace rescue
