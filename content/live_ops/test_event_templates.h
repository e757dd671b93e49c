#pragma once

namespace engine {
class Assets;
class GameObject;
}  // namespace engine

namespace content {

// The home screen's two bars of event buttons, on the home page: left and right, below the counters.
void AddEventButtonBars(engine::GameObject* homePage);

// The test event's button and popups: "TestLiveopsButton", "TestLiveopsPopup",
// "TestLiveopsProgressPopup", "TestLiveopsStartBlockPopup", "TestLiveopsWinBlockPopup".
void RegisterTestEventTemplates(engine::Assets& assets);

}  // namespace content
