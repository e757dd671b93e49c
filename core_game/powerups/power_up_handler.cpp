/*
 * Runs a level's four powerup buttons: it decides which are unlocked, shows how many the player
 * owns, and turns a press into an effect or a purchase offer. Awake wires the presses and Init
 * loads the assets, sets the locks and subscribes to count changes; Start then settles the
 * plus-one button, which depends on the unlimited window. A press first passes CanPress, then
 * checks the stock, and pays one unit through DataManager once its effect has happened. The larger
 * tile bar is written into the active level's config, so it has to be undone there.
 */
#include "core_game/powerups/power_up_handler.h"

#include <string>

#include "core_game/board/tile_handler.h"
#include "core_game/level_modes/level_analytics.h"
#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/model/game_config.h"
#include "core_game/model/level_config.h"
#include "core_game/popups/powerup_purchase_popup.h"
#include "core_game/powerups/plus_one_view.h"
#include "core_game/powerups/powerup_manager.h"
#include "core_game/powerups/powerup_previewer_config.h"
#include "core_game/services/core_game_services.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "foundation/clock/time_manager.h"
#include "foundation/conditional_actions/condition_configs.h"
#include "foundation/conditional_actions/conditional_action_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/preview_popup.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/localization_utils.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/texture.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace core_game {

using foundation::FoundationServices;
namespace {

using level_mode_steps::Data;

void ShowCount(const engine::Ref<engine::Text>& label, int count) {
  if (engine::Text* text = label.Get())
    text->text = foundation::LocalizationUtils::ToPersianNumbers(std::to_string(count));
}

// Does nothing without an active level, which lets OnDestroy call it during teardown.
void SetTileBarSize(int size) {
  if (auto level = CoreGameServices::ActiveLevelConfig()) level->TileBarSize = size;
}

}  // namespace

void PowerUpHandler::Awake() {
  if (auto* b = cacheFromBarBtn.Get()) b->onClick.AddListener([this] { CallLastTileCache(); });
  if (auto* b = cacheFromGameBtn.Get())
    b->onClick.AddListener([this] { engine::Spawn(this, CallGameCache()); });
  if (auto* b = magnetFromGameBtn.Get())
    b->onClick.AddListener([this] { engine::Spawn(this, DoMagnetPowerup()); });
  AttachPlusOnePress();
  Init();
}

void PowerUpHandler::Init() {
  _powerupPreviewerConfig =
      engine::World::Current().assets().Load<PowerupPreviewerConfig>(PowerupPreviewerConfig::kKey);
  try {
    _lockTexture = engine::World::Current().assets().Load<engine::Texture>(kLockTextureKey);
  } catch (const engine::AssetError& e) {
    // A locked button then shows no picture; the lock itself still holds.
    engine::Debug::LogWarning(e.what());
  }
  // Comes after both loads: a locked button takes _lockTexture and a preview reads the previewer
  // configuration.
  CheckPowerupsAvailability();
}

void PowerUpHandler::Start() {
  CheckLevelStartCondition();
}

void PowerUpHandler::OnDestroy() {
  engine::Assets& assets = engine::World::Current().assets();
  if (_lockTexture) assets.Release(_lockTexture);
  _lockTexture.reset();
  if (_powerupPreviewerConfig) assets.Release(_powerupPreviewerConfig);
  _powerupPreviewerConfig.reset();
  // The subscriptions capture this handler directly, so they must end with it.
  _onCacheFromBarSet.Unsubscribe();
  _onCacheFromGameSet.Unsubscribe();
  _onMagnetSet.Unsubscribe();
  _onPlusOneSet.Unsubscribe();
  // The flag is set by a spent plus-one, not by the unlimited window, so this undoes the slot that
  // a press added.
  if (_hadAddedToGameCondition) {
    SetTileBarSize(kNormalTileBarSize);
    _hadAddedToGameCondition = false;
  }
}

void PowerUpHandler::CheckPowerupsAvailability() {
  foundation::DataManager& data = Data();
  // The labels are filled once by hand, because the subscriptions below report later changes and
  // not the current counts.
  UpdateFirstPowerupInUi();
  UpdateSecondPowerupInUi();
  UpdateThirdPowerupInUi();
  UpdateFourthPowerupInUi();
  _onCacheFromBarSet =
      data.OnAfterPlayerCacheFromBarPowerupSet.Subscribe([this] { UpdateFirstPowerupInUi(); });
  _onCacheFromGameSet =
      data.OnAfterPlayerCacheFromGamePowerupSet.Subscribe([this] { UpdateSecondPowerupInUi(); });
  _onMagnetSet = data.OnAfterPlayerMagnetPowerupSet.Subscribe([this] { UpdateThirdPowerupInUi(); });
  _onPlusOneSet = data.OnAfterPlusOnePowerupSet.Subscribe([this] { UpdateFourthPowerupInUi(); });

  // The score counts from zero and levels from one, so a score of 9 means level 10.
  const int level = data.PlayerScore() + 1;
  // Stands in when no game config is registered, so the start levels then are the defaults of
  // GameConfig.
  GameConfig defaults;
  const GameConfig& config = CoreGameServices::GameConfig() ? *CoreGameServices::GameConfig() : defaults;
  CheckAvailability(PowerupType::CacheFromBarPowerup, config.cacheFromBarPowerupStartLevel, level,
                    _hasPassedCacheFromBarCondition, cacheFromBarRawImage, cacheFromBarNumberText);
  CheckAvailability(PowerupType::CacheFromGamePowerup, config.cacheFromGamePowerupStartLevel, level,
                    _hasPassedCacheFromGameCondition, cacheFromGameRawImage, cacheFromGameNumberText);
  CheckAvailability(PowerupType::MagnetPowerup, config.magnetPowerupStartLevel, level,
                    _hasPassedMagnetCondition, magnetRawImage, magnetNumberText);
  CheckAvailability(PowerupType::PlusOnePowerup, config.plusOnePowerupStartLevel, level,
                    _hasPassedPlusOneCondition, plusOneRawImage, plusOneNumberText);
}

// Compares the start level with the current one. For a start level of 10, level 9 shows the lock,
// level 10 unlocks and offers the preview, and level 11 unlocks quietly. The result goes into the
// caller's flag, which the press handlers and IsUnlocked read.
void PowerUpHandler::CheckAvailability(PowerupType type, int startLevel, int level, bool& passed,
                                       const engine::Ref<engine::RawImage>& picture,
                                       const engine::Ref<engine::Text>& label) {
  if (startLevel > level) {
    if (engine::RawImage* image = picture.Get()) {
      image->texture = _lockTexture;
      // Shows the whole lock texture, whatever part of its former picture the image was cropped
      // to.
      image->uvRect = {0, 0, 1, 1};
      image->SetNativeSize();
    }
    // The count sits inside a badge, so the label's parent is switched off and the number goes
    // with it.
    if (engine::Text* text = label.Get())
      if (engine::RectTransform* badge = text->transform().parent()) badge->gameObject().SetActive(false);
    passed = false;
    return;
  }
  if (startLevel == level) PreviewAtStartLevel(type);
  passed = true;
}

// Hands the powerup's presentation to the condition manager, which is given both the conditions
// and the action to run. Returning early here does not affect the unlock, which the caller sets
// afterwards.
void PowerUpHandler::PreviewAtStartLevel(PowerupType type) {
  if (!_powerupPreviewerConfig || !_powerupPreviewerConfig->PowerupPreviewrModels.contains(type)) {
    // Designer data missing: the powerup still unlocks, without its presentation.
    engine::Debug::LogError(std::string(PowerupPreviewerConfig::kKey) + " has no model for " +
                            std::string(foundation::EnumUtils<PowerupType>::NameOf(type)));
    return;
  }
  auto conditions = FoundationServices::ConditionalActionManager();
  if (!conditions) return;
  // A reference and not a copy, because the action is written into the configuration's own model.
  // The handler holds that configuration until OnDestroy, so the action looks at the preview after
  // it has found the handler.
  PowerupPreviewerModel& preview = _powerupPreviewerConfig->PowerupPreviewrModels.at(type);
  // The model is shared by every level that loads the configuration, so the action must never reach
  // a handler that is gone.
  preview.ResultAct = [self = engine::Ref<PowerUpHandler>(this), &preview] {
    PowerUpHandler* handler = self.Get();
    if (!handler) return;
    handler->ConfigPowerupPreview(preview);
    // Records the preview by saving true under the key of each condition backed by a bool pref;
    // other kinds of condition are passed over.
    for (const auto& condition : preview.Conditions)
      if (auto* once = dynamic_cast<const foundation::BoolPrefConditionConfig*>(condition.get()))
        foundation::PrefManager::SaveBool(once->prefKey, true);
  };
  // ResultAct has to be in place before this call, since the model carries it to the manager.
  conditions->CheckConditions(preview);
}

void PowerUpHandler::ConfigPowerupPreview(const PowerupPreviewerModel& model) {
  auto* popup = FoundationServices::PopupManager()->ShowPopup<foundation::PreviewPopup>("PreviewPopup");
  if (!popup) return;
  popup->ChangeTitle(model.titleText);
  popup->ChangeSubTitle(model.subTitleText);
  popup->ChangeDescription(model.descrption);
  popup->ChangeItemImage(model.imageKey, 1, 1);
}

// The answers are meaningful once CheckPowerupsAvailability has run. Shuffle has no start level
// among those checks and always counts as locked.
bool PowerUpHandler::IsUnlocked(PowerupType type) const {
  switch (type) {
    case PowerupType::CacheFromBarPowerup:
      return _hasPassedCacheFromBarCondition;
    case PowerupType::CacheFromGamePowerup:
      return _hasPassedCacheFromGameCondition;
    case PowerupType::MagnetPowerup:
      return _hasPassedMagnetCondition;
    case PowerupType::PlusOnePowerup:
      return _hasPassedPlusOneCondition;
    case PowerupType::ShufflePowerup:
      return false;
  }
  return false;
}

// Besides the count event, the purchase popup calls this through the refresher that
// CallLastTileCache gives it. The other three updates are used the same way.
void PowerUpHandler::UpdateFirstPowerupInUi() {
  ShowCount(cacheFromBarNumberText, Data().PlayerCacheFromBarPowerup());
}
void PowerUpHandler::UpdateSecondPowerupInUi() {
  ShowCount(cacheFromGameNumberText, Data().PlayerCacheFromGamePowerup());
}
void PowerUpHandler::UpdateThirdPowerupInUi() {
  ShowCount(magnetNumberText, Data().PlayerMagnetPowerup());
}
void PowerUpHandler::UpdateFourthPowerupInUi() {
  ShowCount(plusOneNumberText, Data().PlayerPlusOnePowerup());
}

// This is where a lock takes effect: a locked button still receives clicks and just wears the lock
// picture.
bool PowerUpHandler::CanPress(bool unlocked) const {
  return unlocked && !IsBusy();
}

// The refresher may run after the level is gone, so callers capture a Ref to the handler and not a
// bare pointer.
void PowerUpHandler::OfferPurchase(PowerupType type, std::function<void()> refresher) {
  auto* popup = FoundationServices::PopupManager()->ShowPopup<PowerupPurchasePopup>("PowerupPurchasePopup");
  if (!popup) return;
  popup->Setup(std::move(refresher));
  popup->ShowPowerupPurchaseOffer(type);
}

void PowerUpHandler::CallLastTileCache() {
  if (!CanPress(_hasPassedCacheFromBarCondition)) return;
  foundation::DataManager& data = Data();
  if (data.PlayerCacheFromBarPowerup() <= 0) {
    OfferPurchase(PowerupType::CacheFromBarPowerup, [self = engine::Ref<PowerUpHandler>(this)] {
      if (PowerUpHandler* handler = self.Get()) handler->UpdateFirstPowerupInUi();
    });
    return;
  }
  auto bar = CoreGameServices::TileBarManager();
  auto powerups = CoreGameServices::PowerupManager();
  auto level = CoreGameServices::ActiveLevelConfig();
  // Leaves before the busy flag is raised and before a tile moves, so a missing service costs the
  // player nothing.
  if (!bar || !powerups || !level) return;
  _isDoingCacheFromBarPowerup = true;
  // Takes tiles from the end of the bar, one per round. With a size of 3 and three tiles in the
  // bar, all are parked and one powerup is paid; with two tiles the third round finds none and the
  // press ends unpaid.
  for (int i = 0; i < level->CacheFromBarSize; ++i) {
    engine::Ref<TileHandler> tile = bar->RemoveLastTileOutOfBar();
    TileHandler* view = tile.Get();
    if (!view) {
      // Tiles this press already moved stay parked; the press costs nothing.
      _isDoingCacheFromBarPowerup = false;
      return;
    }
    powerups->CacheLastTileFromBarPowerup(*view);
  }
  // One press costs one powerup, however many tiles it moved.
  data.SetPlayerCacheFromBarPowerup(data.PlayerCacheFromBarPowerup() - 1);
  _isDoingCacheFromBarPowerup = false;
}

// Works over several frames, so the busy flag is raised before the first wait and lowered after
// the last one. An empty stock leads to the offer before the flag is touched.
engine::Task<> PowerUpHandler::CallGameCache() {
  if (!CanPress(_hasPassedCacheFromGameCondition)) co_return;
  foundation::DataManager& data = Data();
  if (data.PlayerCacheFromGamePowerup() <= 0) {
    OfferPurchase(PowerupType::CacheFromGamePowerup, [self = engine::Ref<PowerUpHandler>(this)] {
      if (PowerUpHandler* handler = self.Get()) handler->UpdateSecondPowerupInUi();
    });
    co_return;
  }
  auto powerups = CoreGameServices::PowerupManager();
  auto level = CoreGameServices::ActiveLevelConfig();
  if (!powerups || !level) co_return;
  _isDoingCacheFromGamePowerup = true;
  bool movedAny = false;
  for (int i = 0; i < level->CacheFromGameSize; ++i) {
    // Each lift is awaited before the next begins. One success is enough to charge the press:
    // results of false, true, false cost one powerup, and three times false cost none.
    const bool moved = co_await powerups->CacheTileFromGame();
    movedAny = movedAny || moved;
  }
  // A hook that found nothing to lift is not charged.
  if (movedAny) data.SetPlayerCacheFromGamePowerup(data.PlayerCacheFromGamePowerup() - 1);
  _isDoingCacheFromGamePowerup = false;
}

engine::Task<> PowerUpHandler::DoMagnetPowerup() {
  if (!CanPress(_hasPassedMagnetCondition)) co_return;
  foundation::DataManager& data = Data();
  if (data.PlayerMagnetPowerup() <= 0) {
    OfferPurchase(PowerupType::MagnetPowerup, [self = engine::Ref<PowerUpHandler>(this)] {
      if (PowerUpHandler* handler = self.Get()) handler->UpdateThirdPowerupInUi();
    });
    co_return;
  }
  auto powerups = CoreGameServices::PowerupManager();
  if (!powerups) co_return;
  _isDoingMagnetPowerup = true;
  // The number of tiles drawn decides whether to charge, not how much: any number above zero costs
  // one powerup.
  const int drawn = co_await powerups->DoMagnetPowerUp();
  // A magnet that found nothing to draw is not charged.
  if (drawn > 0) data.SetPlayerMagnetPowerup(data.PlayerMagnetPowerup() - 1);
  // The busy flag stays up through this rest, also when nothing was drawn, so that presses do not
  // follow each other too closely.
  co_await foundation::AsyncUtils::WaitForSecondsAsync(kMagnetRestSeconds);
  _isDoingMagnetPowerup = false;
}

// Without a clock the window counts as closed, and so it does for an end time of zero, because the
// comparison is strict.
bool PowerUpHandler::IsUnlimitedPlusOneOpen() const {
  auto clock = FoundationServices::TimeManager();
  return clock && clock->GetEpochTime() < Data().UnlimitedPlusOneTime();
}

// Spends a plus-one to enlarge the tile bar for this level. It refuses while an unlimited window
// already grants the larger bar, and after one has been spent, so the player cannot pay twice for
// the same slot.
void PowerUpHandler::PlusOneGameLoseCondition() {
  if (!CanPress(_hasPassedPlusOneCondition) || IsUnlimitedPlusOneOpen() || _hadAddedToGameCondition) return;
  foundation::DataManager& data = Data();
  if (data.PlayerPlusOnePowerup() <= 0) {
    OfferPurchase(PowerupType::PlusOnePowerup, [self = engine::Ref<PowerUpHandler>(this)] {
      if (PowerUpHandler* handler = self.Get()) handler->UpdateFourthPowerupInUi();
    });
    return;
  }
  level_mode_steps::PlaySound(foundation::SoundType::PowerUpUse);
  // The event carries the score and not the level number: a score of 41, which is level 42, sends
  // P_PlusOne_Used_41.
  SendLevelEvent("P_PlusOne_Used_" + std::to_string(data.PlayerScore()));
  ShrinkPlusOneAway();
  SetTileBarSize(kPlusOneTileBarSize);
  // Tells OnDestroy to restore the normal size, and keeps the end of an unlimited window from
  // attaching the press again.
  _hadAddedToGameCondition = true;
  data.SetPlayerPlusOnePowerup(data.PlayerPlusOnePowerup() - 1);
}

// Chooses the plus-one state for the level. An open window gives the larger bar at no cost and
// hides the button; otherwise the bar returns to its normal size and the button is shown.
void PowerUpHandler::CheckLevelStartCondition() {
  engine::Button* button = plusOneBtn.Get();
  PlusOneView* view = plusOneView.Get();
  if (IsUnlimitedPlusOneOpen()) {
    ShrinkPlusOneAway();
    SetTileBarSize(kPlusOneTileBarSize);
    if (view && button) {
      // The window may end during the level: the button then grows back, and it works again.
      view->onUnlimitedEnded = [self = engine::Ref<PowerUpHandler>(this)] {
        PowerUpHandler* handler = self.Get();
        if (handler && !handler->_hadAddedToGameCondition) handler->AttachPlusOnePress();
      };
      view->ShowUnlimitedState(button->transform());
      // Follows ShowUnlimitedState, which registers the timer named here.
      view->UpdateTimer(PlusOneView::kUnlimitedPlusOneTimer);
    }
    return;
  }
  // ShowNormalState resets the tile bar itself; the other branch does it when the view or the
  // button is absent.
  if (view && button)
    view->ShowNormalState(button->transform());
  else
    SetTileBarSize(kNormalTileBarSize);
}

// Called from Awake and again when a window ends. The flag keeps a second listener off the button,
// since two would handle one click twice.
void PowerUpHandler::AttachPlusOnePress() {
  engine::Button* button = plusOneBtn.Get();
  if (!button || _plusOneHasPressHandling) return;
  button->onClick.AddListener([this] { PlusOneGameLoseCondition(); });
  _plusOneHasPressHandling = true;
}

// Clears the button's whole click list, including listeners added elsewhere. The flag drops with
// it so that AttachPlusOnePress can attach again.
void PowerUpHandler::RemovePlusOnePress() {
  if (engine::Button* button = plusOneBtn.Get()) button->onClick.RemoveAllListeners();
  _plusOneHasPressHandling = false;
}

void PowerUpHandler::ShrinkPlusOneAway() {
  // The press goes first, so a click during the shrink animation has no effect.
  RemovePlusOnePress();
  if (engine::Button* button = plusOneBtn.Get()) {
    // The level start's grow-back may still be running.
    engine::DOTween::Kill(&button->transform());
    engine::DOScale(&button->transform(), 0.0f, kPlusOneShrinkSeconds);
  }
}

}  // namespace core_game
