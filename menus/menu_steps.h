#pragma once
// Small steps the menu screens share: showing an object or writing a text that the scene may not
// have set (a warning line and the step skipped), and rewarded-video callbacks that pay once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/kavo_ads_manager.h"
#include "engine/app/log.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace rescue::menu {

// Sets the object's own active flag; an unset field gives "<owner>: <field> is not set; skipped".
void Show(engine::GameObject* object, bool on, std::string_view owner, std::string_view field);
void SetText(engine::Text* text, std::string_view value, std::string_view owner, std::string_view field);
void Unset(std::string_view owner, std::string_view field);

// A rewarded-video callback that runs `pay` on `owner` when the ad state says the video was
// watched to the end, at most once for the request it was made for, and never once the owner is
// gone (a reward that arrives after a scene change). `what` names the video in the log lines.
template <typename Owner>
kavo::OnRewardedComplete PayOnce(Owner& owner, std::string what, std::function<void(Owner&)> pay) {
  auto paid = std::make_shared<bool>(false);
  engine::Ref<Owner> ref(owner);
  return [ref, paid, what = std::move(what), pay = std::move(pay)](std::string adState, std::string) {
    if (adState != kavo::KavoAdsManager::kRewardComplete) return;
    if (*paid) {
      engine::Log::Warning(what + ": reward already paid for this video; ignored");
      return;
    }
    Owner* target = ref.Get();
    if (!target) {
      engine::Log::Warning(what + ": reward arrived after its screen closed; ignored");
      return;
    }
    *paid = true;
    pay(*target);
  };
}

}  // namespace rescue::menu
