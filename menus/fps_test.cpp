#include "menus/fps_test.h"

namespace rescue {

void FPS_Test_::Start() {}
void FPS_Test_::Update() {}
void FPS_Test_::OnGUI(engine::Gui&) {}
std::string FPS_Test_::Format(float) { return {}; }

}  // namespace rescue
