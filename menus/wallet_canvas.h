#pragma once
// Where the menus find the wallet's cash canvas, whose first child is the more-cash panel. The
// wallet counts the menu screens' cash up and so sits above the menus; the menus never include
// it. The wallet sets this lookup when it registers as the single wallet, and the lookup reads
// the registered wallet at each call, so it answers null while no wallet lives.
#include "engine/core/game_object.h"

namespace rescue::menu {

using WalletCanvasLookup = engine::GameObject* (*)();
inline WalletCanvasLookup walletCanvas = nullptr;

}  // namespace rescue::menu
