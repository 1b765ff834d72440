#include "wallet/rewards_by_videos.h"

namespace rescue {

void rewardsByVideos::Start() {}
void rewardsByVideos::functionVideo(int) {}
void rewardsByVideos::watchVideoTime(int) {}
void rewardsByVideos::resumeFromVideo(int) {}
void rewardsByVideos::oneTimeOnly() {}
void rewardsByVideos::Update_Cash(int) {}
void rewardsByVideos::RefreshPanel() {}
void rewardsByVideos::Pay(int, int) {}

}  // namespace rescue
