#pragma once
// The window's view of the package's overlay, read from the stand-in SDKs and the ads manager
// each frame, and the player's actions on it (close the ad, dismiss the alert).
#ifdef RESCUE_HAS_FRONTEND
#include "frontend/overlay_view.h"

namespace rescue::app {

// The debugger's text is gathered only when `withDebugger` is set.
frontend::OverlayView CurrentAdOverlay(bool withDebugger);
frontend::OverlayActions AdOverlayActions();

}  // namespace rescue::app
#endif
