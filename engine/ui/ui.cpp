#include "engine/ui/ui.h"

#include <cmath>
#include <cstring>
#include <exception>

#include "engine/app/log.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/banner_band.h"

namespace engine {

namespace {
// Bumped whenever an element or a canvas is made or destroyed: which element sits on which, and
// which one is a root canvas, is then looked up again.
std::uint64_t structureVersion = 1;
// Hands out the stamps of worked-out layouts; an element whose parent's stamp moved works its
// own out again.
std::uint64_t lastStamp = 0;

bool SameBits(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }
}  // namespace

RectTransform::RectTransform() { ++structureVersion; }
RectTransform::~RectTransform() { ++structureVersion; }
Canvas::Canvas() { ++structureVersion; }
Canvas::~Canvas() { ++structureVersion; }

Rect RectTransform::CanvasRect() const { return Layout().canvasRect; }

float RectTransform::LayoutScale() const { return Layout().layoutScale; }

Rect RectTransform::FreshCanvasRect() const {
  bool onCanvas = false;
  const Rect laidOut = LaidOut(onCanvas);
  return onCanvas ? BannerBand::FromLayout(laidOut) : laidOut;
}

const RectTransform::Kept& RectTransform::Layout() const {
  Kept& k = kept_;
  // The version first: a kept parent or canvas is only read while no rect or canvas was deleted.
  bool same = k.structure == structureVersion && k.band == BannerBand::version() &&
              !(k.parent && k.parent->lifeStage() == LifeStage::Destroyed) &&
              !(k.canvas && k.canvas->lifeStage() == LifeStage::Destroyed);
  if (!same) {
    GameObject* up = gameObject().parent();
    k.parent = up ? up->GetComponentInParent<RectTransform>() : nullptr;
    k.canvas = k.parent ? nullptr : gameObject().GetComponent<Canvas>();
    k.structure = structureVersion;
    k.band = BannerBand::version();
  }
  const Kept* parent = k.parent ? &k.parent->Layout() : nullptr;
  const std::uint64_t parentStamp = parent ? parent->stamp : 0;
  const Fields now{anchor, anchoredPosition, size, scale};
  // Bit for bit: a field that went from 0 to -0 may change the rect's sign bits.
  same = same && k.stamp != 0 && k.parentStamp == parentStamp && k.fillsParent == fillsParent &&
         SameBits(&k.fields, &now, sizeof now);
  if (same) return k;

  k.fields = now;
  k.fillsParent = fillsParent;
  k.parentStamp = parentStamp;
  k.stamp = ++lastStamp;
  if (parent) {
    k.onCanvas = parent->onCanvas;
    k.laidOut = PlaceIn(parent->laidOut);
  } else if (k.canvas) {
    k.onCanvas = true;
    k.laidOut = BannerBand::LayoutRect();
  } else {
    k.onCanvas = false;
    k.laidOut = PlaceIn({0, 0, kCanvasWidth, kCanvasHeight});
  }
  k.canvasRect = k.onCanvas ? BannerBand::FromLayout(k.laidOut) : k.laidOut;
  k.layoutScale = k.onCanvas ? BannerBand::LayoutScale() : 1;
  return k;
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
  return PlaceIn(parent);
}

Rect RectTransform::PlaceIn(const Rect& parent) const {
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
