/*
 * Records native alerts in one function-local state and passes each to the registered listeners.
 * An alert lands in both the full history, which tests read from a mark onward, and the list still
 * showing, which shrinks from the front on dismissal.
 */
#include "sdks/native_popup.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/app/application.h"
#include "engine/app/log.h"

namespace sdks {

namespace {

struct PopupState {
  int created = 0;
  std::vector<std::string> alerts;
  // An index into alerts: with three alerts recorded at the mark and five now, AlertsSinceMark
  // returns the last two.
  std::size_t markAt = 0;
  std::vector<std::string> showing;
  std::map<int, NativePopup::Listener> listeners;
  int lastListener = 0;
};

PopupState& S() {
  static PopupState s;
  return s;
}

}  // namespace

NativeActivity& NativeActivity::currentActivity() {
  static NativeActivity activity;
  return activity;
}

ApplicationContext NativeActivity::getApplicationContext() const {
  return ApplicationContext{engine::Application::identifier()};
}

NativePopup::NativePopup() { ++S().created; }

void NativePopup::showAlertBox(const ApplicationContext&, std::string message) {
  engine::Log::Info("Native alert: " + message);
  S().alerts.push_back(message);
  S().showing.push_back(message);
  // The lists are updated first, so a listener already finds its alert in Showing. Calling from a
  // copy lets a listener add or remove listeners without upsetting the loop.
  const auto listeners = S().listeners;
  for (const auto& [id, listener] : listeners)
    if (listener) listener(message);
}

int NativePopup::CreatedCount() { return S().created; }

const std::vector<std::string>& NativePopup::Alerts() { return S().alerts; }

void NativePopup::Mark() { S().markAt = S().alerts.size(); }

std::vector<std::string> NativePopup::AlertsSinceMark() {
  const auto& all = S().alerts;
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(S().markAt, all.size())), all.end()};
}

bool NativePopup::ShownSinceMark(std::string_view text) {
  const auto since = AlertsSinceMark();
  return std::find(since.begin(), since.end(), text) != since.end();
}

const std::vector<std::string>& NativePopup::Showing() { return S().showing; }

void NativePopup::Dismiss() {
  if (!S().showing.empty()) S().showing.erase(S().showing.begin());
}

int NativePopup::AddListener(Listener listener) {
  // Ids start at 1 and are not reused until Reset.
  const int id = ++S().lastListener;
  S().listeners.emplace(id, std::move(listener));
  return id;
}

void NativePopup::RemoveListener(int id) { S().listeners.erase(id); }

void NativePopup::Reset() { S() = PopupState{}; }

}  // namespace sdks
