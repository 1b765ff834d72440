#include "game/checkpoint_marker.h"

#include "engine/app/log.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace rescue {

bool SetCheckpointMarkerColor(engine::GameObject* checkpoint, engine::Color color) {
  if (!checkpoint) {
    engine::Log::Warning("Checkpoint marker: no checkpoint object; nothing is coloured");
    return false;
  }
  engine::GameObject* marker = checkpoint->ChildCount() > 0 ? checkpoint->Child(0) : nullptr;
  if (!marker) {
    engine::Log::Warning("Checkpoint marker: " + checkpoint->Path() + " has no marker child");
    return false;
  }
  // The colour carries the parking state, so it must be the renderer's own: a shared material
  // would recolour every marker at once, and a material hides the renderer's colour.
  if (auto* shape = marker->GetComponent<engine::ShapeRenderer>()) {
    shape->material.reset();
    shape->color = color;
    return true;
  }
  if (auto* image = marker->GetComponent<engine::Image>()) {
    image->color = color;
    return true;
  }
  engine::Log::Warning("Checkpoint marker: " + marker->Path() + " has no shape or image to colour");
  return false;
}

}  // namespace rescue
