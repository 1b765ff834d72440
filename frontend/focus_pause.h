#pragma once
// When the window tells the game it is paused: while it is minimised or another window has the
// focus; it is resumed once neither holds. Each change is reported once, so a window that is
// minimised after losing the focus does not pause twice.
#include <optional>

namespace frontend {

class FocusPause {
 public:
  // The pause state to send now (true: OnApplicationPause(true)), or nothing when it is unchanged.
  std::optional<bool> Minimized(bool minimized) {
    minimized_ = minimized;
    return Changed();
  }
  std::optional<bool> Focused(bool focused) {
    unfocused_ = !focused;
    return Changed();
  }
  bool paused() const { return paused_; }

 private:
  std::optional<bool> Changed() {
    const bool away = minimized_ || unfocused_;
    if (away == paused_) return std::nullopt;
    paused_ = away;
    return away;
  }
  bool minimized_ = false, unfocused_ = false, paused_ = false;
};

}  // namespace frontend
