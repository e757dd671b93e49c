#pragma once

namespace engine {
class Assets;
class GameObject;
}  // namespace engine

namespace content {

// Where the home page's referral shortcut goes, with the component that puts it there.
void AddReferralShortcut(engine::GameObject* homePage);
// The Setting page's row that opens the referral popup; opening it hides `notification`, the page's
// referral dot.
void AddReferralRow(engine::GameObject* settingList, engine::GameObject* notification);
// The referral popup "ReferralPopUp" and its milestone "ReferralMilestoneButton".
void RegisterReferralTemplates(engine::Assets& assets);

}  // namespace content
