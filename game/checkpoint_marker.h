#pragma once
// The parking marker of a checkpoint: the flat shape on its first child, red while the vehicle is
// parked in the zone and white otherwise. The mission controller and the parking trigger both
// colour it through here so that they agree on where the marker is.
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace rescue {

// Colours the marker of `checkpoint` (its first child's ShapeRenderer, else its Image). Returns
// false, with a warning line, when there is no checkpoint or no marker to colour.
bool SetCheckpointMarkerColor(engine::GameObject* checkpoint, engine::Color color);

}  // namespace rescue
