#pragma once

namespace foundation {

// Fills in the small interfaces through which the lower layers reach what lies above them (their
// services' owner, the server's time, the screens' coin counters, the main menu's view, the story's
// scenarios, the core game's settings class). Once per process, before anything reads them.
void WireLowerLayers();

}  // namespace foundation
