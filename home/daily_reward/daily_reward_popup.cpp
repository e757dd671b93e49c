/*
 * Shows the calendar with today's cell marked and turns closing it into claiming that day. Setup
 * must come first, as it stores the configuration and the day index, builds the cells and wires
 * the close buttons. A tap then closes this popup, reports each reward to analytics and hands the
 * rewards to the claim popup.
 */
#include "home/daily_reward/daily_reward_popup.h"

#include <string>

#include "foundation/popups/popup_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/enum_utils.h"
#include "home/daily_reward/daily_reward_item_collection.h"
#include "online/analytics/game_event_sender.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"

namespace home {

void DailyRewardPopup::OnDestroy() {
  _config.reset();
}

// The state is stored before InitItems, which marks today's cell by it. Call this once per popup:
// cells and button listeners add up with each call.
void DailyRewardPopup::Setup(std::shared_ptr<DailyRewardConfig> config, int state) {
  _config = std::move(config);
  _state = state;
  InitItems();
  SetupButtons();
}

void DailyRewardPopup::InitItems() {
  if (!_config) return;
  engine::RectTransform* parent = itemsParent.Get();
  engine::GameObject* under = parent ? &parent->gameObject() : &gameObject();
  const DailyRewardModel none;
  // The number of cells comes from the configured day count, not from the days present, so a day
  // missing from the map still gets a normal cell with its label and no rewards.
  for (int index = 0; index < _config->DayCount(); ++index) {
    const DailyRewardModel* day = _config->GetDailyRewardModel(index);
    if (!day) engine::Debug::LogWarning("DailyRewardPopup: the calendar has no day " + std::to_string(index));
    const bool special = day && day->IsSpecial;
    engine::GameObject* cell = engine::Instantiate(special ? DailyRewardItemCollection::SpecialTemplateKey
                                                           : DailyRewardItemCollection::NormalTemplateKey,
                                                   under);
    auto* collection = cell->GetComponent<DailyRewardItemCollection>();
    if (!collection) continue;
    collection->Setup(day ? *day : none, index);
    dailyRewardItemCollections.emplace_back(collection);
  }
  // All marks are cleared before one is set, so whatever the template shows by default does not
  // matter. The null sprite keeps each cell's own frame.
  for (const auto& ref : dailyRewardItemCollections)
    if (DailyRewardItemCollection* cell = ref.Get()) cell->ToggleItem(nullptr, false);
  // A state beyond the cells built marks none of them.
  if (_state >= 0 && _state < static_cast<int>(dailyRewardItemCollections.size()))
    if (DailyRewardItemCollection* today = dailyRewardItemCollections[static_cast<size_t>(_state)].Get())
      today->ToggleItem(nullptr, true);
}

void DailyRewardPopup::SetupButtons() {
  for (const auto& ref : closeButtons)
    if (engine::Button* button = ref.Get()) button->onClick.AddListener([this] { ClaimReward(); });
}

void DailyRewardPopup::ClaimReward() {
  // However the taps come (a second close button, a tap while the popup animates out), one claim.
  if (_claimed) return;
  _claimed = true;
  const DailyRewardModel* day = _config ? _config->GetDailyRewardModel(_state) : nullptr;
  // The rewards are copied before Close, so the rest of the claim does not depend on the
  // configuration, which OnDestroy releases. After Close, `day` is only tested for null.
  std::vector<foundation::ClaimRewardModel> rewards;
  if (day)
    for (const auto& [sprites, reward] : day->rewardModels) rewards.push_back(reward);
  Close();
  if (!day) {
    engine::Debug::LogWarning("DailyRewardPopup: no rewards for day " + std::to_string(_state));
    return;
  }
  // One event goes out per reward, so a day with two rewards of the same type sends the same name
  // twice. This loop must stay ahead of the move below, which empties the list.
  for (const auto& reward : rewards)
    online::SendToGameAnalyticsAndFirebase(
        "DailyReward_Receive_" +
        std::string(foundation::EnumUtils<foundation::RewardType>::NameOf(reward.Type)));
  auto* popup = foundation::FoundationServices::PopupManager()->ShowPopup<foundation::ClaimRewardPopup>(
      foundation::ClaimRewardPopup::PopupKey);
  if (popup) popup->ClaimReward(std::move(rewards), foundation::RewardContext::Home);
}

}  // namespace home
