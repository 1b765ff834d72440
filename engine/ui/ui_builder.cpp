/*
 * Builds UI objects from small steps: the panel, text and button helpers create a child, place it
 * through UiPlace and then add the component that gives it its role. Both button kinds share
 * LabelledBox and differ only in the component put on the box. The helpers return references into
 * the object tree, so a caller can go on adjusting what was built.
 */
#include "engine/ui/ui_builder.h"

namespace engine {

namespace {

// Buttons start a readable blue; builders recolour them through their Image.
const Color kButtonColor{0.22f, 0.45f, 0.75f, 1};

GameObject& LabelledBox(GameObject& parent, std::string name, std::string label, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& box = UiPanel(parent, std::move(name), anchor, pos, size, kButtonColor);
  // The label takes its own copy of the size: resizing the box later leaves the label's rect as it
  // was, still centred on the box.
  UiText(box, "Text", std::move(label), {0.5f, 0.5f}, {}, size);
  return box;
}

}  // namespace

GameObject& UiCanvas(Scene& scene, std::string name, int sortOrder) {
  GameObject& root = scene.CreateObject(std::move(name));
  // While this object has no RectTransform above it, its layout comes from the banner band, not
  // from these numbers.
  UiPlace(root, {0.5f, 0.5f}, {}, {kCanvasWidth, kCanvasHeight});
  root.AddComponent<Canvas>().sortOrder = sortOrder;
  return root;
}

// Placing again overwrites anchor, offset, size and fillsParent but keeps scale. A centred 1280 x
// 720 element fills its parent; the same element placed at offset (0, 10) does not.
RectTransform& UiPlace(GameObject& object, Vec2 anchor, Vec2 pos, Vec2 size) {
  auto* rt = object.GetComponent<RectTransform>();
  if (!rt) rt = &object.AddComponent<RectTransform>();
  rt->anchor = anchor;
  rt->anchoredPosition = pos;
  rt->size = size;
  // A centred panel of the whole canvas is a screen or an overlay: it covers what its parent
  // covers, so it follows its canvas when the banner takes a band.
  rt->fillsParent = anchor.x == 0.5f && anchor.y == 0.5f && pos.x == 0 && pos.y == 0 && size.x == kCanvasWidth &&
                    size.y == kCanvasHeight;
  return *rt;
}

GameObject& UiPanel(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, Color color) {
  GameObject& panel = parent.CreateChild(std::move(name));
  UiPlace(panel, anchor, pos, size);
  panel.AddComponent<Image>().color = color;
  return panel;
}

Text& UiText(GameObject& parent, std::string name, std::string text, Vec2 anchor, Vec2 pos, Vec2 size,
             int fontSize) {
  GameObject& object = parent.CreateChild(std::move(name));
  UiPlace(object, anchor, pos, size);
  auto& t = object.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  return t;
}

Button& UiButton(GameObject& parent, std::string name, std::string label, Vec2 anchor, Vec2 pos, Vec2 size,
                 std::function<void()> onClick) {
  GameObject& box = LabelledBox(parent, std::move(name), std::move(label), anchor, pos, size);
  auto& button = box.AddComponent<Button>();
  // An empty function is left out, so listenerCount stays 0 for a button without an action.
  if (onClick) button.AddListener(std::move(onClick));
  return button;
}

HoldButton& UiHoldButton(GameObject& parent, std::string name, std::string label, Vec2 anchor, Vec2 pos,
                         Vec2 size, std::string axis, float value) {
  GameObject& box = LabelledBox(parent, std::move(name), std::move(label), anchor, pos, size);
  auto& hold = box.AddComponent<HoldButton>();
  hold.axis = std::move(axis);
  hold.value = value;
  return hold;
}

}  // namespace engine
