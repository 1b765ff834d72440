#include "menus/show_fps1.h"

namespace rescue {

void showFPS1::Update() {}
int showFPS1::Shown(float) { return 0; }

}  // namespace rescue
