#pragma once
// Stand-in for the Flurry analytics SDK: the configuration builder that starts it and logging an
// event by name. Events go to the analytics journal whether or not Flurry was started; a start
// records its settings there too ("apiKey", "crashReporting", "logEnabled", "logLevel").
#include <string>
#include <string_view>

namespace sdks {

class FlurryAnalytics {
 public:
  struct Config {
    bool crashReporting = false;
    bool logEnabled = false;
    int logLevel = 0;
    std::string apiKey;
  };

  // Collects the settings; Build brings Flurry up with them.
  class Builder {
   public:
    Builder& WithCrashReporting(bool on);
    Builder& WithLogEnabled(bool on);
    Builder& WithLogLevel(int level);
    // Starts Flurry with `apiKey`. An empty key is refused with a warning and leaves Flurry as
    // it was.
    void Build(std::string apiKey);

   private:
    Config config_;
  };

  static void LogEvent(std::string_view name);
  static bool isStarted();
  // The settings Flurry was last started with.
  static const Config& config();
  // Back to "never started". For tests.
  static void Reset();
};

}  // namespace sdks
