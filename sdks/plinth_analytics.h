#pragma once
// Stand-in for the engine vendor's analytics service: custom events by name, the standard
// game-start event and a debug switch. Every event goes to the analytics journal (the game
// start as the event "GameStart"), and so does each setting of the debug switch ("debugMode").
#include <string_view>

namespace sdks {

class PlinthAnalytics {
 public:
  // Journal name of the standard game-start event.
  static constexpr std::string_view kGameStartEvent = "GameStart";

  static void CustomEvent(std::string_view name);
  static void GameStart();
  static void SetDebugMode(bool on);

  static bool debugMode();
  static int gameStartCount();
  // Debug mode off, no game start seen. For tests.
  static void Reset();
};

}  // namespace sdks
