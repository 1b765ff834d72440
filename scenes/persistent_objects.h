#pragma once
// The objects every scene carries for the whole run: the maker's root object (log gate, ads
// manager, analytics manager, the house interstitial with its panel) and the sound player. Every scene builder adds them, so whichever
// scene the app opens with has them; in later scenes the copies lose the single-instance claim
// and remove themselves.
#include "engine/core/scene.h"

namespace rescue::scenes {

inline constexpr const char* kMakerRootName = "KavoAllPlugins";
inline constexpr const char* kSoundPlayerName = "soundController";

void AddPersistentObjects(engine::Scene& scene);

}  // namespace rescue::scenes
