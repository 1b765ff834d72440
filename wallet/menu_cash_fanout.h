#pragma once
// After a video reward: the open menu screens count their cash texts up by the amount. The main
// menu counts, then each of its vehicle screens that is active in the scene (ground first), then
// the level selection. Screens that are not there are skipped.
namespace rescue {

void CountMenuScreensUp(int num);

}  // namespace rescue
