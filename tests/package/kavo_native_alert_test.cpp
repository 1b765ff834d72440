// The native alert: each alert creates a new native popup object (the static field holds the
// latest) and shows the message through the phone's side.
#include <gtest/gtest.h>

#include "package/kavo_native_alert.h"
#include "sdks/native_popup.h"
#include "tests/support/engine_fixture.h"

namespace {

class NativeAlertTest : public rescue::testing::EngineTest {
 protected:
  NativeAlertTest() { sdks::NativePopup::Reset(); }
  ~NativeAlertTest() override {
    sdks::NativePopup::Reset();
    kavo::KavoNativeAlertAndroid::nativePopup.reset();
  }
};

TEST_F(NativeAlertTest, TwoAlertsCreateTwoPopupsAndTheFieldHoldsTheSecond) {
  kavo::KavoNativeAlert::showAlertBox("first");
  auto first = kavo::KavoNativeAlertAndroid::nativePopup;
  kavo::KavoNativeAlert::showAlertBox("second");
  EXPECT_EQ(sdks::NativePopup::CreatedCount(), 2);
  EXPECT_NE(kavo::KavoNativeAlertAndroid::nativePopup, first);
  EXPECT_EQ(sdks::NativePopup::Alerts(), (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(LogHas("Native alert: second"));
}

TEST_F(NativeAlertTest, TheAlertIsWrittenWhateverTheLogGateSays) {
  // No log gate in any scene: the package's own lines would be silent, the alert is not.
  kavo::NativeAlert::Show("Rewarded video not available, Try again later.");
  EXPECT_EQ(LogCount("Native alert: Rewarded video not available, Try again later."), 1);
}

}  // namespace
