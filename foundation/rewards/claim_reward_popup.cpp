/*
 * Grants a list of rewards and then shows them in a popup. ClaimReward spawns ClaimRewardAsync,
 * which prepares the layout, checks the whole list, writes it inside one preferences transaction,
 * and then starts the backup and hands the list to the grid. Checking comes first because a
 * missing icon or counter must stop the claim before any data changes.
 */
#include "foundation/rewards/claim_reward_popup.h"

#include <stdexcept>

#include "foundation/backup/back_up_manager.h"
#include "foundation/effects/visual_effect_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/rewards/coin_counters.h"
#include "foundation/rewards/reward_updater_factory.h"
#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/utils/async_utils.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace foundation {
namespace {

// Uses nothing of the popup and is spawned without an owner, so closing the popup does not cut the
// upload short.
engine::Task<> Backup() {
  if (auto& data = FoundationServices::DataManager(); data && data->BackUpManager)
    co_await data->BackUpManager->BackupAllLocalData();
}

}  // namespace

void ClaimRewardPopup::Awake() {
  for (auto& ref : closeButtons)
    if (engine::Button* button = ref.Get()) button->onClick.AddListener([this] { Close(); });
}

void ClaimRewardPopup::OnDestroy() {
  _keyRepo.reset();
  _baseReward.clear();
}

void ClaimRewardPopup::Init() {
  // Rescaling multiplies the current scale, so a second run would compound it: at a width of 540
  // the factor is 0.5, and twice would give 0.25.
  if (_isInitialized) return;
  auto& assets = engine::World::Current().assets();
  _keyRepo = assets.Load<RewardPopupAssetKeyRepo>(RewardDisplayGrid::KeyRepoKey);
  assets.GetTemplate("Base-Reward");
  _baseReward = "Base-Reward";
  ResizeTitle();
  ResizeGridLayoutGroup();
  _isInitialized = true;
}

// Multiplies the existing scale instead of replacing it: 0.8 at a width of 1620 becomes 1.2, and a
// width of 1080 changes nothing in x and y.
void ClaimRewardPopup::Rescale(const engine::Ref<engine::RectTransform>& target, float k) {
  if (engine::RectTransform* t = target.Get()) t->localScale = {k * t->localScale.x, k * t->localScale.y, 0};
}

void ClaimRewardPopup::ResizeTitle() {
  if (engine::RectTransform* main = mainTransform.Get()) Rescale(title, main->rect().width / 1080.f);
}

void ClaimRewardPopup::ResizeGridLayoutGroup() {
  if (engine::RectTransform* main = mainTransform.Get())
    Rescale(gridLayoutGroup, main->rect().width / 1080.f);
}

void ClaimRewardPopup::SetTitle(const std::string& text) {
  if (engine::Text* t = titleText.Get()) t->text = text;
}

void ClaimRewardPopup::ClaimReward(std::vector<ClaimRewardModel> rewards, RewardContext context) {
  // Runs now up to the first cell's entrance; owned by the popup, so closing it ends only the showing.
  engine::Spawn(this, ClaimRewardAsync(std::move(rewards), context));
}

void ClaimRewardPopup::TestPopup() {
  ClaimReward({ClaimRewardModel{RewardType::coin, 50, {}}}, RewardContext::Home);
}

engine::Task<> ClaimRewardPopup::PlayPartyEffect() {
  auto effects = FoundationServices::VisualEffectManager();
  if (!effects) co_return;
  auto effect = co_await effects->Play(VisualEffectName::PartyConfetti, mainTransform, {0, 0, 0}, {500, 600},
                                       true, false);
  co_await AsyncUtils::WaitForSecondsAsync(kPartySeconds);
  effects->Stop(effect);
}

void ClaimRewardPopup::SaveReward(ClaimRewardModel& reward, RewardContext context) {
  RewardUpdaterFactory::GetUpdater(reward.Type, context)->UpdateReward(reward);
}

void ClaimRewardPopup::CheckGrantable(const std::vector<ClaimRewardModel>& rewards, RewardContext context) {
  RewardDisplayGrid* grid = rewardDisplayGrid.Get();
  if (!grid) throw std::logic_error("the claim popup has no reward grid");
  // LoadIcon reads the key repository that Init loads, so this has to come before the loop.
  grid->Init(1);
  for (const auto& reward : rewards) {
    grid->LoadIcon(reward.Type);
    // The icon and the updater are both dropped; they are fetched here only because the lookup
    // throws when there is none.
    RewardUpdaterFactory::GetUpdater(reward.Type, context);
    if (reward.Type != RewardType::coin) continue;
    if (!CoinCounters::IsShown(context))
      throw std::logic_error("a coin reward needs the coin counter of its screen");
  }
}

engine::Task<> ClaimRewardPopup::ClaimRewardAsync(std::vector<ClaimRewardModel> rewards,
                                                  RewardContext context) {
  Init();
  engine::Spawn(this, PlayPartyEffect());
  if (auto sound = FoundationServices::SoundManager()) engine::Spawn(sound->PlaySfx(SoundType::ClaimReward));
  try {
    // The grant must stay ahead of the first co_await in this method, because callers rely on it
    // being over when ClaimReward returns.
    CheckGrantable(rewards, context);
    // Updaters for timed rewards overwrite `value`, so they work on a copy and the grid gets the
    // caller's list.
    std::vector<ClaimRewardModel> granted = rewards;
    // Declared inside the try block, so an exception destroys it, and undoes the writes, before
    // the handler runs.
    PrefManager::Transaction claim;
    for (auto& reward : granted) SaveReward(reward, context);
    _granted = true;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("ClaimReward: nothing granted: ") + e.what());
    co_return;
  }
  // After every write, so the cloud copy holds the rewards.
  engine::Spawn(Backup());
  if (RewardDisplayGrid* grid = rewardDisplayGrid.Get()) co_await grid->DisplayRewardsAsync(rewards, 1, true);
}

}  // namespace foundation
