#include "menus/fps3.h"

namespace rescue {

void fps3::Start() {}
void fps3::OnGUI(engine::Gui&) {}
engine::Routine fps3::Sample() { co_return; }

}  // namespace rescue
