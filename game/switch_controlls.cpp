/*
 * Ties the panel's visibility to the game's time scale.
 */
#include "game/switch_controlls.h"

#include "engine/time/time.h"

namespace rescue {

void SwitchControlls_::SwitchPanel() {
  engine::Time::SetTimeScale(kPanelTimeScale);
  if (panleMy) panleMy->SetActive(true);
}

void SwitchControlls_::SwitchPanel_Off() {
  // A fixed 1, whatever scale was in force before opening.
  engine::Time::SetTimeScale(1);
  if (panleMy) panleMy->SetActive(false);
}

}  // namespace rescue
