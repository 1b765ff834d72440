/*
 * Resets the stage, the three networks and the native popup in one pass, dropping pending
 * deliveries before the networks' own state is cleared.
 */
#include "sdks/ad_stand_ins.h"

#include "sdks/ad_stage.h"
#include "sdks/admob_ads.h"
#include "sdks/frame_delivery.h"
#include "sdks/ironsource_ads.h"
#include "sdks/native_popup.h"
#include "sdks/plinth_ads.h"

namespace sdks {

void ResetAdStandIns() {
  AdStage::Reset();
  detail::ClearDeliveries();
  admob::MobileAds::Reset();
  plinth::Advertisement::Reset();
  ironsource::IronSource::Agent().Reset();
  ironsource::IronSourceEvents::Clear();
  NativePopup::Reset();
}

}  // namespace sdks
