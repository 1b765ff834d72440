#include "engine/ui/ui.h"

#include <cmath>
#include <exception>

#include "engine/app/log.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/banner_band.h"

namespace engine {

Rect RectTransform::CanvasRect() const {
  bool onCanvas = false;
  const Rect laidOut = LaidOut(onCanvas);
  return onCanvas ? BannerBand::FromLayout(laidOut) : laidOut;
}

float RectTransform::LayoutScale() const {
  bool onCanvas = false;
  LaidOut(onCanvas);
  return onCanvas ? BannerBand::LayoutScale() : 1;
}

Rect RectTransform::LaidOut(bool& onCanvas) const {
  Rect parent{0, 0, kCanvasWidth, kCanvasHeight};
  GameObject* up = gameObject().parent();
  if (RectTransform* rt = up ? up->GetComponentInParent<RectTransform>() : nullptr) {
    parent = rt->LaidOut(onCanvas);
  } else if (gameObject().GetComponent<Canvas>()) {
    // A root canvas covers what the ad banner leaves of the canvas; its screens follow it.
    onCanvas = true;
    return BannerBand::LayoutRect();
  }
  const float cx = parent.x + anchor.x * parent.width + anchoredPosition.x;
  const float cy = parent.y + anchor.y * parent.height + anchoredPosition.y;
  // A mirrored element still covers a proper rect; drawing it mirrored is not supported.
  const Vec2 own = fillsParent ? Vec2{parent.width, parent.height} : size;
  const float w = std::fabs(own.x * scale.x);
  const float h = std::fabs(own.y * scale.y);
  return {cx - w / 2, cy - h / 2, w, h};
}

bool RectTransform::collapsed() const {
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* rt = o->GetComponent<RectTransform>(); rt && (rt->scale.x == 0 || rt->scale.y == 0)) return true;
  return false;
}

bool Button::Press() {
  const std::string path = gameObject().Path();
  const char* refusal = nullptr;
  if (!gameObject().activeInHierarchy() || gameObject().pendingDestroy())
    refusal = "is inactive";
  else if (!enabled())
    refusal = "is disabled";
  else if (!interactable)
    refusal = "is not interactable";
  if (refusal) {
    Log::Info("Button " + path + " " + refusal);
    return false;
  }
  // Listeners often tear down the panel they sit on or rewire this very button; work on a copy
  // and never touch `this` again.
  const auto listeners = onClick_;
  for (const auto& fn : listeners) {
    if (!fn) continue;
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error("Button " + path + ": a click listener failed: " + e.what());
    } catch (...) {
      Log::Error("Button " + path + ": a click listener failed");
    }
  }
  return true;
}

void HoldButton::SetHeld(bool held) {
  if (held == held_) return;
  // Only a live button may hold the axis: an inactive one would never get the OnDisable that
  // lets go of it.
  if (held && !isActiveAndEnabled()) return;
  held_ = held;
  Input::SetVirtualAxis(axis, held ? value : 0.0f);
}

void HoldButton::OnDisable() { SetHeld(false); }

}  // namespace engine
