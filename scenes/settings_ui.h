#pragma once
// The settings pop-up's content, for the scenes that carry one: the sound and music buttons, whose
// faces show each switch (green on, grey off), drawn from the stored switches as the scene is
// built so they are right before the first press.
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace rescue {
class SettingsPopUp;
}

namespace rescue::scenes {

// Adds SettingsPopUp to `popup` and its two switch buttons into `box` (a part of the pop-up).
SettingsPopUp& AddSettingsSwitches(engine::GameObject& popup, engine::GameObject& box);

}  // namespace rescue::scenes
