#pragma once
// The analytics document's keys and the name of its built-in copy. Matching is exact.
#include <string_view>

namespace kavo {

struct KavoAnalyticConstants {
  static constexpr std::string_view FILE_PATH_AnalyticData = "AnalyticsData";
  static constexpr std::string_view KEY_AnalyticsEnabled = "AnalyticsEnabled";
  static constexpr std::string_view KEY_DebugMode = "DebugMode";
  static constexpr std::string_view KEY_AnalyticsIDs = "AnalyticsIDs";
  static constexpr std::string_view KEY_FlurryID = "FlurryID";
  static constexpr std::string_view KEY_OneSignalID = "OneSignalID";
};

}  // namespace kavo
