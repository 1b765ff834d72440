/*
 * Keeps one timer per listed button, matched by index, and presses a button once it has been shown
 * for the reaction time.
 */
#include "scenes/autoplay_director.h"

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "kits/autopilot/autopilot.h"

namespace rescue::scenes {

void AutoplayDirector::Update() {
  shownFor_.resize(buttons.size(), 0);
  const bool on = kits::Autopilot::IsEnabled();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::Button* button = buttons[i].Get();
    if (!on || !button || !button->gameObject().activeInHierarchy()) {
      shownFor_[i] = 0;
      continue;
    }
    shownFor_[i] += engine::Time::unscaledDeltaTime();
    if (shownFor_[i] < reactionSeconds) continue;
    // Restarting the timer spaces the presses: a button that stays up is pressed again only after
    // another full delay.
    shownFor_[i] = 0;
    button->Press();
  }
}

}  // namespace rescue::scenes
