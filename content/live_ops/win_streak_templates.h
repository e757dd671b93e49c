#pragma once

namespace engine {
class Assets;
}

namespace content {

// The win streak's button and popups: "WinStreakButton", "WinStreakPopup", "WinStreakRewardPopup".
void RegisterWinStreakTemplates(engine::Assets& assets);

}  // namespace content
