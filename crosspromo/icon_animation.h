#pragma once
// The icon button's attention animation: Play("IconAnim") makes the button pop (grow a little
// and settle back) over `duration` seconds of game time. Other names are not known and do
// nothing. Works on the object's RectTransform scale.
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace kavo {

class IconAnimation : public engine::Component {
 public:
  static constexpr std::string_view kIconAnim = "IconAnim";

  float duration = 0.4f;
  float growth = 0.15f;  // extra scale at the top of the pop

  void Play(std::string_view clipName);
  bool playing() const { return playing_; }
  void Update() override;
  void OnDisable() override;

 private:
  void SetScale(float s);
  bool playing_ = false;
  float elapsed_ = 0;
};

}  // namespace kavo
