#pragma once

namespace foundation {

// Fills in the small interfaces through which the lower layers reach what lies above them: their
// services' owner, the restart, the server's time, the screens' coin counters, the main menu's view,
// the story's scenarios, the core game's settings class, the live-ops events' popups and the home
// screen's keeping of the pending gains. Once per process, before anything reads them.
void WireLowerLayers();

}  // namespace foundation
