#pragma once

namespace engine {
class Assets;
class GameObject;
}  // namespace engine

namespace content {

// The Home page's rate-us prompt: where its shortcut goes, between the page's two shortcuts under the
// play button, and the component that decides whether it is made.
void AddRateUsShortcut(engine::GameObject* page);
// "RateUs", the rate-us popup.
void RegisterRateUsTemplates(engine::Assets& assets);

}  // namespace content
