#pragma once
// The video reward panel: slot 0 is a free claim of 100 cash, once per install; slot 1 a bundle
// that pays 1000 cash after every third completed rewarded video. Payouts go through the wallet,
// whose amount table (cashRewards_Videos) gives each slot's cash.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace rescue {

class rewardsByVideos : public engine::Component {
 public:
  static constexpr int kBundleVideos = 3;
  static constexpr int kFirstTimeMarker = 10;
  static constexpr int kClaimedMarker = 10;

  std::vector<int> arrayIntVids;                    // rebuilt at every refresh: 1, videos left for slot 1, 0
  std::vector<engine::Ref<engine::GameObject>> buttons;  // slot buttons; the first is the claim
  std::string ppVids = "ppVids";                    // prefix of the per-slot counter keys
  std::vector<engine::Ref<engine::Text>> texts_;    // the claim label, then the label of slot 1

  // The panel refresh.
  void Start() override;

  // Button of slot `i`: the free claim pays at once (once), the others ask for a video.
  void functionVideo(int i);
  void watchVideoTime(int i);
  // One completed video of slot `i`: counts it and pays when due.
  void resumeFromVideo(int i);
  // First-run set-up: the slot 1 counter starts at 3.
  void oneTimeOnly();
  // Makes the open menu screens count their cash texts up by `num` (already stored).
  void Update_Cash(int num);

 private:
  void RefreshPanel();
  void Pay(int slot, int amount);
};

}  // namespace rescue
