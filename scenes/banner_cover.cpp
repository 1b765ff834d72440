/*
 * Keeps an undrawn rectangle in step with the ad banner. Create builds a root that carries the
 * component and a child that starts hidden. Each Update reads the current banner slot, then either
 * hides the child or moves it onto the banner and shows it.
 */
#include "scenes/banner_cover.h"

#include "engine/core/game_object.h"
#include "engine/ui/banner_band.h"
#include "engine/ui/ui.h"

namespace rescue::scenes {

engine::GameObject& BannerCover::Create(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject("bannerCover");
  engine::GameObject& area = root.CreateChild("adBanner");
  // Placed from the canvas's top left corner: its parent has no rect, so the whole canvas counts.
  area.AddComponent<engine::RectTransform>().anchor = {0, 0};
  area.SetActive(false);
  // The component sits on the root, so hiding the child does not deactivate the object that has to
  // show it again.
  root.AddComponent<BannerCover>().area = &area;
  return area;
}

void BannerCover::Update() {
  engine::GameObject* o = area.Get();
  if (!o) return;
  const auto& slot = engine::BannerBand::Current();
  if (!slot) {
    if (o->activeSelf()) o->SetActive(false);
    return;
  }
  const engine::Rect banner = engine::BannerBand::BannerRect(*slot);
  auto* rect = o->GetComponent<engine::RectTransform>();
  rect->size = {banner.width, banner.height};
  // The position is the rectangle's centre, half a size in from the banner's corner: x 100 with
  // width 320 gives 260.
  rect->anchoredPosition = {banner.x + banner.width / 2, banner.y + banner.height / 2};
  // Shown only after it is placed, so it does not appear with an earlier banner's rectangle.
  if (!o->activeSelf()) o->SetActive(true);
}

}  // namespace rescue::scenes
