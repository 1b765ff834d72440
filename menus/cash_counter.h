#pragma once
// The animated cash counter of the menu screens (main menu, level selection, vehicle selection).
// After a credit, the screen's cash text waits 2.7 s and then counts from the old balance up to
// the new one, 5 per frame, restarting a coin sound at every step. A screen holds one counter as
// a member and forwards its Update_Cash to it; the count runs as a routine of that screen's
// component, so it stops with the screen (the text keeps the last value shown).
#include <cstdint>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui.h"

namespace rescue {

class CashCounter {
 public:
  static constexpr int kStep = 5;
  static constexpr float kDelaySeconds = 2.7f;
  static constexpr float kStepSeconds = 0.00025f;  // shorter than a frame: one step per frame

  // `owner` runs the count's routine. With `logBalances` the count writes "Cash!!!: " + the new
  // balance when it starts and "Player_Cash: " + the stored balance when it ends.
  explicit CashCounter(engine::Component& owner, bool logBalances = false);
  CashCounter(const CashCounter&) = delete;
  CashCounter& operator=(const CashCounter&) = delete;

  int cash = 0;       // the stored balance read when the last count started: the new balance
  int temp_Cash = 0;  // the amount that count added
  int add_Cash = 0;   // the value being counted and shown

  // Starts a count for `addCash`, which the caller has already added to the stored balance.
  // `playerCash` is the text that counts; `coin_Adding_Sound` may be null (a silent count).
  // Returns at once. A count still running carries on until the new one begins counting, then
  // gives way: the new one goes on from the value on screen, and the text always ends on the
  // balance of the latest count.
  void Update_Cash(int addCash, engine::Text* playerCash, engine::AudioSource* coin_Adding_Sound);

  // True from Update_Cash until the latest count has shown its end value.
  bool counting() const { return running_ > 0; }

 private:
  engine::Routine Cash_Animation(std::uint64_t count, int from, int to, engine::Ref<engine::Text> text,
                                 engine::Ref<engine::AudioSource> sound);

  engine::Component& owner_;
  bool logBalances_;
  std::uint64_t started_ = 0;   // counts started so far; each count knows its own number
  std::uint64_t showing_ = 0;   // the number of the count that now writes the text
  int running_ = 0;
  bool stepping_ = false;       // the count that writes the text is past its pause
};

}  // namespace rescue
