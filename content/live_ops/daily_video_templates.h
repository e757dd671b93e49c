#pragma once

namespace engine {
class Assets;
}

namespace content {

// The daily rewarded video's button and panel: "HourlyAdvertisementButton", "HourlyAdvertisementPopup".
void RegisterDailyVideoTemplates(engine::Assets& assets);

}  // namespace content
