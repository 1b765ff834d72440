#include "wallet/script_to_close.h"

namespace rescue {

void scriptToClose::OnEnable() {}
void scriptToClose::Update() {}
void scriptToClose::closeFunction() {}

}  // namespace rescue
