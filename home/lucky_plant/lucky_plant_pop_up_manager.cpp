/*
 * Builds the popup in one pass: it reads the track and the player's step, creates the rows, shows
 * the current step's rewards, hooks up the close buttons and copies the HUD's bar. The steps and
 * the active step read at the start drive all the later row and reward work. Each row fills in a
 * task of its own, so rows may still be loading when the popup counts as set up.
 */
#include "home/lucky_plant/lucky_plant_pop_up_manager.h"

#include "foundation/rewards/reward_display_grid.h"
#include "home/counters/player_home_data_updater.h"
#include "home/lucky_plant/lucky_plant_milestone_button.h"
#include "home/services/home_services.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/vertical_layout_group.h"
#include "platform/engine/world.h"

namespace home {

void LuckyPlantPopUpManager::Awake() {
  engine::Spawn(this, SetUp());
}

void LuckyPlantPopUpManager::OnDestroy() {
  _luckyPlantConfig.reset();
}

engine::Task<> LuckyPlantPopUpManager::SetUp() {
  // Must come first: the rows and Init both read _plantMilestones and _playerLuckyStep, which this
  // call sets.
  CheckForSetLuckyPrefVariables();
  GenerateMilestoneList();
  co_await Init();
  for (const auto& ref : closeButtons)
    if (engine::Button* b = ref.Get()) b->onClick.AddListener([this] { Close(); });
  UpdateLuckyPlantBarFromHome();
  _isSetUp = true;
}

void LuckyPlantPopUpManager::CheckForSetLuckyPrefVariables() {
  // The track the HUD plays, so the rows shown are the steps being filled.
  _luckyPlantConfig = LuckyPlantConfig::Get();
  _plantMilestones = _luckyPlantConfig->steps;
  // A player with no stored step is put on step 0 before the step is read back.
  if (!LuckyPlantProgress::HasActiveStep()) LuckyPlantProgress::SetActiveStep(0);
  _playerLuckyStep = LuckyPlantProgress::ActiveStep(static_cast<int>(_plantMilestones.size()));
}

void LuckyPlantPopUpManager::ClearMilestones() {
  for (const auto& row : _milestoneButtons)
    if (LuckyPlantMilestoneButton* b = row.Get()) engine::Destroy(&b->gameObject());
  _milestoneButtons.clear();
}

void LuckyPlantPopUpManager::GenerateMilestoneList() {
  ClearMilestones();
  engine::RectTransform* parent = milestoneParent.Get();
  // Without a milestoneParent the rows go directly under the popup's own object.
  engine::GameObject& under = parent ? parent->gameObject() : gameObject();
  for (size_t i = 0; i < _plantMilestones.size(); ++i) {
    engine::GameObject* row = engine::Instantiate(milestoneButtonTemplate, &under);
    auto* button = row->GetComponent<LuckyPlantMilestoneButton>();
    if (!button) continue;
    _milestoneButtons.emplace_back(button);
    const int index = static_cast<int>(i);
    // With active step 2, rows 0 and 1 are claimed, row 2 is neither claimed nor locked, and rows
    // from 3 on are locked.
    engine::Spawn(button, button->Setup(_plantMilestones[i], index, index > _playerLuckyStep,
                                        index < _playerLuckyStep));
  }
  if (engine::RectTransform* list = content.Get()) {
    const auto* layout = list->gameObject().GetComponent<engine::VerticalLayoutGroup>();
    const float spacing = layout ? layout->spacing : 0;
    // Counts the rows from the active step on: 10 rows, step 4 and spacing 20 give (20 + 300) * 6
    // = 1920. The size becomes an int before the subtraction, which would otherwise be unsigned
    // and could not go below zero.
    _contentHeigh = (spacing + kRowHeight) *
                    static_cast<float>(static_cast<int>(_milestoneButtons.size()) - _playerLuckyStep);
    list->sizeDelta = {list->sizeDelta.x, _contentHeigh};
    // The shift is relative to the present y: a height of 1920 moves the list by 1520.
    list->anchoredPosition = {list->anchoredPosition.x,
                              list->anchoredPosition.y + _contentHeigh - kListOffset};
  }
}

engine::Task<> LuckyPlantPopUpManager::Init() {
  // The step must lie within the track, since at() throws for an index outside it.
  if (foundation::RewardDisplayGrid* grid = rewardDisplayGrid.Get())
    co_await grid->DisplayRewardsAsync(_plantMilestones.at(static_cast<size_t>(_playerLuckyStep)).rewards, 2,
                                       false);
}

// Copies what the HUD displays at this moment instead of working it out again, so both show the
// same values. A widget missing on either side is skipped.
void LuckyPlantPopUpManager::UpdateLuckyPlantBarFromHome() {
  const PlayerHomeDataUpdater* hud = HomeServices::PlayerHomeDataUpdater().Get();
  if (!hud) return;
  if (engine::Slider* to = luckyPlantSlider.Get())
    if (const engine::Slider* from = hud->luckyPlantSlider.Get()) to->SetValue(from->value());
  if (engine::Text* to = playerLuckyPlantNumberText.Get())
    if (const engine::Text* from = hud->playerLuckyPlantNumberText.Get()) to->text = from->text;
  if (engine::Text* to = stepNumberText.Get())
    if (const engine::Text* from = hud->stepNumberText.Get()) to->text = from->text;
}

}  // namespace home
