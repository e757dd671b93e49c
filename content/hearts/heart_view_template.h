#pragma once

namespace engine {
class Assets;
}

namespace content {

// Registers the main menu's heart widget, "HeartView": the heart with its count, the refill
// countdown and the plus button, or the unlimited heart with its countdown.
void RegisterHeartViewTemplate(engine::Assets& assets);

}  // namespace content
