#pragma once
// The cross promotion's icon button: a small panel (the button, a badge and a hide button) that
// shows the promoted apps' icons one after the other, five seconds each, once the icons have
// arrived. Screens show it at their own placement (ShowIcons) and hide it (HideIcons: shrunk to
// nothing, still rotating); a press logs "cp_icon_clk_" + the app's package and opens its store
// page. Single instance, kept across scene loads. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "crosspromo/cross_promo_model.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui.h"

namespace kavo {

class CrossPromoClientController : public engine::Component {
 public:
  static constexpr double kRotationSeconds = 5.0;

  // The recorded controller; when none is alive, the first in the loaded scenes. Null when the
  // scenes hold none.
  static CrossPromoClientController* Instance();

  // Set with the scene: one placement per screen, in ScreeName order.
  std::vector<CrossPromoModel> _crossPromoModel;
  int currentIndex = 0;
  std::string currentURL;
  std::string currentPackage;
  engine::Ref<engine::Button> _crossPromoBtn;
  engine::Ref<engine::Image> _Bagde;
  engine::Ref<engine::GameObject> _CrossPromoPannel;
  engine::Ref<engine::GameObject> _hideButton;
  bool HideFlag = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Places the panel for `_screenName` (when it is one of the four screens with a placement)
  // and makes it full size.
  void ShowIcons(ScreeName _screenName);
  // Shrinks the panel to nothing; it stays active and keeps rotating.
  void HideIcons();
  void OnClick();
  void HideBtnClick();
  void ShowIconsAfterHiddenInterval();

  // The icons arrived (the cross promotion's notification).
  void CrossPromotionServerController__onCrossPromoIconLoaded(const std::vector<AppDetails>& apps);

 private:
  engine::Routine Rotate(std::vector<AppDetails> apps);
  void SetPanelScale(float s);

  bool duplicate_ = false;
  std::uint64_t loadedToken_ = 0;
  engine::RoutineHandle rotation_;
};

}  // namespace kavo
