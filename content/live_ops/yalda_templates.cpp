#include "content/live_ops/yalda_templates.h"

#include "content/live_ops/event_template_kit.h"
#include "content/live_ops/leaderboard_templates.h"
#include "content/ui/ui_kit.h"
#include "live_ops/yalda/yalda_leaderboard_tab.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

constexpr const char* kCurrencyTitle = "انار";

void BuildButton(GameObject& root) {
  AddEventButton(root, Color::Hex(0x9E2F45), "tiles/Pomegranate", "یلدا");
}

void BuildRow(GameObject& root) {
  BuildScoreRow(root, kCurrencyTitle);
}

}  // namespace

live_ops::YaldaLeaderboardTab* BuildYaldaLeaderboardTab(GameObject* root) {
  // Built inactive so the tab's fields are wired before it wakes and starts its count-down.
  const bool active = root->activeSelf();
  root->SetActive(false);
  auto* tab = root->AddComponent<live_ops::YaldaLeaderboardTab>();
  GameObject* caption = Child("Timer", root, {0, 620}, {420, 70});
  AddImage(caption, "ui/well", Color::Hex(0x3A1640));
  tab->timerText = AddText(Child("Text", caption, {0, 0}, {400, 60}), "", 38, Color::White(), "bold");
  tab->content = ScoreList(root, {0, 40}, 1060);
  GameObject* mine = Child("MyUserHolder", root, {0, -600}, {900, 170});
  tab->myUserHolder = mine;
  root->SetActive(active);
  return tab;
}

void RegisterYaldaTemplates(Assets& assets) {
  assets.RegisterTemplate("YaldaEventButton", BuildButton);
  assets.RegisterTemplate(live_ops::YaldaLeaderboardTab::RowKey, BuildRow);
}

}  // namespace content
