#pragma once
// Stand-in for the phone's native side: the running activity with its application context, and
// the maker's native popup class whose showAlertBox displays an alert. Every alert writes the
// engine-log line "Native alert: " + message, is recorded (tests and `expect-alert` read it),
// stays "showing" until dismissed, and is announced to the listeners (the window draws a
// dismissable alert box). Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sdks {

struct ApplicationContext {
  std::string packageName;
};

// The engine's player activity as the native side sees it.
class NativeActivity {
 public:
  static NativeActivity& currentActivity();
  ApplicationContext getApplicationContext() const;
};

class NativePopup {
 public:
  NativePopup();
  void showAlertBox(const ApplicationContext& context, std::string message);

  // Popups constructed so far this run (since Reset).
  static int CreatedCount();

  // Every alert text of this run, in order.
  static const std::vector<std::string>& Alerts();
  static void Mark();
  static std::vector<std::string> AlertsSinceMark();
  static bool ShownSinceMark(std::string_view text);

  // Alerts shown and not yet dismissed, oldest first.
  static const std::vector<std::string>& Showing();
  // The player dismisses the oldest alert showing; nothing when none is.
  static void Dismiss();

  using Listener = std::function<void(const std::string& message)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  static void Reset();  // for tests
};

}  // namespace sdks
