/*
 * Null-tolerant steps for menu objects and texts: a null pointer costs one warning line that names
 * the owner and the field, and the caller goes on with its remaining steps.
 */
#include "menus/menu_steps.h"

namespace rescue::menu {

void Unset(std::string_view owner, std::string_view field) {
  engine::Log::Warning(std::string(owner) + ": " + std::string(field) + " is not set; skipped");
}

void Show(engine::GameObject* object, bool on, std::string_view owner, std::string_view field) {
  if (object)
    object->SetActive(on);
  else
    Unset(owner, field);
}

void SetText(engine::Text* text, std::string_view value, std::string_view owner, std::string_view field) {
  if (text)
    text->text = std::string(value);
  else
    Unset(owner, field);
}

}  // namespace rescue::menu
