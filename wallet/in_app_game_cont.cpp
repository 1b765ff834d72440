#include "wallet/in_app_game_cont.h"

namespace rescue {

void IN_APP_GameCont::popup_dg(const std::string&) {}
void IN_APP_GameCont::watchVideo() {}
void IN_APP_GameCont::giveReward_ofVideo() {}
void IN_APP_GameCont::giveReward_VIDEOS(int) {}

}  // namespace rescue
