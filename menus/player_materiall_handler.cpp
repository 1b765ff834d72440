/*
 * Applies the selected character's material once, in Start, so a selection stored later does not
 * change this component's renderer. Each lookup that fails ends the method before the renderer is
 * touched.
 */
#include "menus/player_materiall_handler.h"

#include <string>

#include "engine/app/log.h"
#include "engine/settings/prefs.h"
#include "game/state/pref_keys.h"

namespace rescue {

namespace {
void Warn(const std::string& what) { engine::Log::Warning("PlayerMateriallHandler: " + what); }
}  // namespace

void PlayerMateriallHandler::Start() {
  const int selected = engine::Prefs::GetInt(keys::kSelectedPlayer, 0);
  // Pointers avoid copying the lists. The selection counts from 0 and the field names from 1, so
  // selection 2 takes playerMaterial3.
  const std::vector<std::shared_ptr<engine::Material>>* choices[] = {&playerMaterial1, &playerMaterial2,
                                                                      &playerMaterial3, &playerMaterial4};
  if (selected < 0 || selected >= static_cast<int>(std::size(choices))) return;
  const auto& chosen = *choices[selected];
  if (chosen.empty() || !chosen[0]) {
    Warn("playerMaterial" + std::to_string(selected + 1) + " has no material; the look stays as it was");
    return;
  }
  engine::GameObject* part = playerPart_1.Get();
  engine::ShapeRenderer* renderer = part ? part->GetComponent<engine::ShapeRenderer>() : nullptr;
  if (!renderer) {
    // The same null renderer has two causes, and part tells which one to report.
    Warn(part ? "playerPart_1 has no renderer; skipped" : "playerPart_1 is not set; skipped");
    return;
  }
  renderer->material = chosen[0];
}

}  // namespace rescue
