#pragma once
// Loads a scene by name where the scene may not exist in this build (the menus are not built
// yet in every configuration): an unknown name leaves the current scene running, with a
// warning that names who asked.
#include <string_view>

namespace rescue {

// True when the load was asked for; it takes effect at the next frame.
bool LoadSceneIfRegistered(std::string_view sceneName, std::string_view caller);

}  // namespace rescue
