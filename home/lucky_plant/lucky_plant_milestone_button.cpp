/*
 * Fills one row from a step's data, then waits while the grid builds its reward cells. Setup can
 * run again on the same row, because it first destroys the cells recorded by the previous run. The
 * grid makes the cells itself, so the row recognises its own by comparing the child list before
 * and after.
 */
#include "home/lucky_plant/lucky_plant_milestone_button.h"

#include <string>
#include <utility>

#include "foundation/rewards/reward_display_grid.h"
#include "foundation/utils/localization_utils.h"
#include "platform/engine/ui/text.h"

namespace home {

engine::Task<> LuckyPlantMilestoneButton::Setup(LuckyPlantModel model, int index, bool isLocked,
                                                bool isClaimed) {
  _model = std::move(model);
  for (const auto& spawned : _spawnedRewards)
    if (engine::GameObject* go = spawned.Get()) engine::Destroy(go);
  _spawnedRewards.clear();
  // The index counts from 0 and the label from 1, so index 0 shows 1.
  if (engine::Text* t = stepCount.Get())
    t->text = foundation::LocalizationUtils::ToPersianNumbers(std::to_string(index + 1));
  if (engine::GameObject* lock = lockOverlay.Get()) lock->SetActive(isLocked);
  if (engine::GameObject* tick = tickImage.Get()) {
    tick->SetActive(isClaimed);
    if (engine::GameObject* counter = StepCounterImage.Get()) counter->SetActive(isClaimed);
    if (foundation::RewardDisplayGrid* grid = rewardsParent.Get()) grid->gameObject().SetActive(!isClaimed);
  }
  co_await InitializeRewardsInPopUp(_model.rewards);
}

engine::Task<> LuckyPlantMilestoneButton::InitializeRewardsInPopUp(
    std::vector<foundation::ClaimRewardModel> rewards) {
  foundation::RewardDisplayGrid* grid = rewardsParent.Get();
  if (!grid) co_return;
  engine::GameObject& cells = grid->rewardsParent ? grid->rewardsParent->gameObject() : grid->gameObject();
  const size_t before = cells.children().size();
  // Held as a Ref and looked up again after the wait, as the cells' parent may be destroyed
  // meanwhile.
  engine::Ref<engine::GameObject> parent(&cells);
  co_await grid->DisplayRewardsAsync(std::move(rewards), 2, false);
  // With 3 children before and 5 after, children 3 and 4 are recorded; this relies on new cells
  // being added at the end.
  if (engine::GameObject* p = parent.Get())
    for (size_t i = before; i < p->children().size(); ++i)
      _spawnedRewards.emplace_back(p->children()[i].get());
}

}  // namespace home
