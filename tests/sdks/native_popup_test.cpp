// The native popup stand-in: every alert is logged, recorded for `expect-alert`, stays showing
// until dismissed, and reaches the window's hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdks/native_popup.h"
#include "tests/support/engine_fixture.h"

namespace {

// Shows alerts through short-lived popup objects and then looks at the static state behind them:
// the full record, the part since the mark, the alerts still showing and the listeners. That state
// outlives each popup and is shared by the process, so it is reset before and after every test.
class NativePopupTest : public rescue::testing::EngineTest {
 protected:
  NativePopupTest() { sdks::NativePopup::Reset(); }
  ~NativePopupTest() override { sdks::NativePopup::Reset(); }
  void Alert(const std::string& text) {
    sdks::NativePopup popup;
    popup.showAlertBox(sdks::NativeActivity::currentActivity().getApplicationContext(), text);
  }
};

TEST_F(NativePopupTest, AlertsAreLoggedRecordedAndAnnounced) {
  std::vector<std::string> heard;
  // The listener refers to the local vector, so it has to be removed before the test returns; a
  // later alert would write into a dead object.
  const int id = sdks::NativePopup::AddListener([&](const std::string& m) { heard.push_back(m); });
  Alert("first");
  sdks::NativePopup::Mark();
  Alert("second");
  Alert("second");
  EXPECT_TRUE(LogHas("Native alert: first"));
  EXPECT_EQ(sdks::NativePopup::AlertsSinceMark(), (std::vector<std::string>{"second", "second"}));
  EXPECT_TRUE(sdks::NativePopup::ShownSinceMark("second"));
  EXPECT_FALSE(sdks::NativePopup::ShownSinceMark("first")) << "before the mark";
  EXPECT_FALSE(sdks::NativePopup::ShownSinceMark("secon")) << "the whole text must match";
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "second"}));
  sdks::NativePopup::RemoveListener(id);
  Alert("unheard");
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(NativePopupTest, AlertsShowUntilThePlayerDismissesThemOldestFirst) {
  Alert("a");
  Alert("b");
  // Showing is a queue that Dismiss shortens from the front, while Alerts is the history and keeps
  // its length.
  EXPECT_EQ(sdks::NativePopup::Showing(), (std::vector<std::string>{"a", "b"}));
  sdks::NativePopup::Dismiss();
  EXPECT_EQ(sdks::NativePopup::Showing(), std::vector<std::string>{"b"});
  sdks::NativePopup::Dismiss();
  sdks::NativePopup::Dismiss();  // nothing left: harmless
  EXPECT_TRUE(sdks::NativePopup::Showing().empty());
  EXPECT_EQ(sdks::NativePopup::Alerts().size(), 2u) << "dismissing keeps the record";
}

}  // namespace
