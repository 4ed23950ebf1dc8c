#pragma once
// What a player is told when he asks for a rewarded video and none can play now (offline, none
// loaded yet, a low-end device): without it WATCH and x2 COINS do nothing and say nothing.
#include "platform/core/engine.h"

class AdsManager;

namespace video_notice {

inline constexpr const char* kName = "NoVideoNotice";
inline constexpr const char* kText = "暂无可播放的视频 · NO VIDEO AVAILABLE NOW";

// Shows the notice for `seconds` of real time (again from the start if it shows already).
void Show(eng::Engine& e, float seconds = 2.5f);
// Whether a video plays now; when not, shows the notice. The caller asks the ad service in
// either case (a request loads one for the next try).
bool ReadyOrSay(eng::Engine& e, const AdsManager* ads);

}  // namespace video_notice
