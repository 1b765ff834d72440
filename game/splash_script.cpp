#include "game/splash_script.h"

namespace rescue {

void SplashScript::Start() {}
engine::Routine SplashScript::LoadNextScene() { co_return; }

}  // namespace rescue
