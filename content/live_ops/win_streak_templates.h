#pragma once

namespace engine {
class Assets;
}

namespace content {

// The win streak's popups and button: "WinStreakRewardPopup".
void RegisterWinStreakTemplates(engine::Assets& assets);

}  // namespace content
