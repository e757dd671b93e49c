#pragma once

namespace engine {
class Assets;
}

namespace content {

// The daily calendar: its popup "DailyRewardPopup", its day cells "DailyRewardItemCollectionNormal"
// and "DailyRewardItemCollectionSpecial", and a reward in a cell, "DailyRewardItem".
void RegisterDailyRewardTemplates(engine::Assets& assets);

}  // namespace content
