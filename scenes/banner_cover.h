#pragma once
// Stands for the ad banner among the UI elements that cover the gameplay view. The banner is
// painted by the front end over the world, outside every canvas, so the cameras' followers and
// the place names cannot see it as they see the HUD; this component keeps one plain rect (no
// image, nothing drawn) on the banner's rectangle while a banner shows, and hides it otherwise.
// Lives on a root object of the gameplay scene; `area` is its child, listed in the cameras'
// `coveredBy`. Updated every frame, before the followers move their views in LateUpdate.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace rescue::scenes {

class BannerCover : public engine::Component {
 public:
  engine::Ref<engine::GameObject> area;

  // Builds the root object "bannerCover" with its child "adBanner", and returns that child.
  static engine::GameObject& Create(engine::Scene& scene);

  void Update() override;
};

}  // namespace rescue::scenes
