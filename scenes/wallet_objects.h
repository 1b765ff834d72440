#pragma once
// The wallet, kept for the whole run: the object with the wallet component, its coin sound and
// the wallet canvas. The canvas stays active as a container; its first child is the more-cash
// panel (a rewarded video for 100, the video reward panel with the free claim and the three-video
// bundle), then the confirmation panel that shows what a reward paid, which closes by itself.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace rescue::scenes {

inline constexpr const char* kWalletName = "Wallet";

// Adds the wallet to `scene` unless one lives already (it is made once, in the first scene, and
// survives every load after it). Returns the wallet's object, new or old.
engine::GameObject& AddWalletIfMissing(engine::Scene& scene);

// The close buttons of the wallet canvas under `wallet`, top-most first, for Escape.
std::vector<engine::Button*> WalletCloseButtons(const engine::GameObject& wallet);

}  // namespace rescue::scenes
