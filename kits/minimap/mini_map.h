#pragma once
// A small map in a screen corner: centred on the marker of the current level (one marker object
// per level, in level order), with a dot for it and one for the current target, the active
// object tagged "CheckPoint" unless `target` is set. A target off the map's edge sits on the
// edge in its direction. With no marker for `index` the panel is hidden.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class MapView;
class RectTransform;
}  // namespace engine

namespace kits {

class MiniMap : public engine::Component {
 public:
  std::vector<engine::GameObject*> markers;
  int index = 0;                          // the game sets it to the level number - 1
  engine::GameObject* target = nullptr;   // overrides the active "CheckPoint"
  std::string targetTag = "CheckPoint";
  float worldRadius = 60;                 // world units from the map's centre to its edge
  float panelSize = 200;                  // canvas units
  engine::Vec2 corner{1, 0};              // screen anchor of the panel: top right

  // Builds the map object with its canvas, panel and two dots, under `parent` (or at the root).
  static MiniMap& Create(engine::GameObject* parent = nullptr, std::string name = "MiniMap");

  // What the last refresh decided (tests and tools read these).
  bool shown() const { return shown_; }
  engine::GameObject* followed() const { return followed_; }
  bool targetShown() const { return targetShown_; }
  engine::Vec2 targetDot() const { return targetDot_; }  // offset from the panel's centre

  void Start() override;
  void LateUpdate() override;

 private:
  engine::GameObject* Panel() const;
  engine::GameObject* FindTarget();

  engine::GameObject* followed_ = nullptr;
  bool shown_ = false;
  bool targetShown_ = false;
  engine::Vec2 targetDot_{};
  float targetAge_ = 1e9f;
  engine::Ref<engine::GameObject> cachedTarget_;
  engine::Ref<engine::MapView> view_;          // the panel's, looked up again once it goes
  engine::Ref<engine::RectTransform> dotRect_;  // the target dot's, likewise
};

}  // namespace kits
