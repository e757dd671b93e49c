/*
 * Runs the event's main tab: it wires the buttons, names the next level, loads the ranking and
 * starts that level. Setup has to come first, since it loads the configurations and the level list
 * that the other methods use, and it finishes this local work before its first wait on the server.
 * Then come, in order, the health check, the write of the player's record, the reading of the
 * ranking and the question whether scores still count, which decides whether play is enabled.
 * Closing goes through the callback handed to Setup.
 */
#include "live_ops/yalda/yalda_main_popup.h"

#include <exception>
#include <string>
#include <typeindex>

#include "core_game/level_modes/yalda_level_generator.h"
#include "core_game/model/level_repo.h"
#include "core_game/services/core_game_services.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/base_popup_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/localization_utils.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/play_entry/core_game_entry.h"
#include "home/play_entry/need_more_heart_popup_handler.h"
#include "home/referral/referral_pop_up_manager.h"
#include "home/services/home_services.h"
#include "live_ops/events/event_kit.h"
#include "live_ops/yalda/yalda_event_config.h"
#include "live_ops/yalda/yalda_event_container.h"
#include "live_ops/yalda/yalda_event_popup.h"
#include "live_ops/yalda/yalda_leaderboard_config.h"
#include "live_ops/yalda/yalda_leaderboard_controller.h"
#include "online/analytics/game_event_sender.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace live_ops {

using foundation::FoundationServices;

namespace {

std::string Persian(const std::string& text) {
  return foundation::LocalizationUtils::ToPersianNumbers(text);
}

// Earlier listeners are removed first, so that a second Setup on the same tab does not make one
// tap act twice. An unassigned button is skipped.
void OnTap(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  if (engine::Button* b = button.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(action));
  }
}

void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (engine::GameObject* object = part.Get()) object->SetActive(shown);
}

// Hands out the registry's own slot and not a copy, so that assigning to the result registers the
// generator.
std::shared_ptr<core_game::ILevelGenerator>& YaldaMode() {
  return home::HomeServices::LevelGenerators()[typeid(core_game::YaldaLevelGenerator)];
}

}  // namespace

engine::Task<> YaldaMainPopup::Setup(std::function<void()> onClose) {
  // Throws when the event is not active, before the close callback is stored or play is switched
  // off.
  Initialize();
  _onClose = std::move(onClose);
  InitializeLevelGenerator();
  ChangePlayButtonUi();
  // Play waits for the answer whether the event still accepts scores.
  if (engine::Button* play = startLevelButton.Get()) play->interactable = false;
  SetShown(miniLoading, true);
  try {
    std::shared_ptr<online::NakamaManager> gateway = online::OnlineServices::NakamaManager();
    // A missing gateway counts as unhealthy. An unhealthy server closes the popup with play still
    // off, whereas a check that throws lands in the catch below and leaves the tab open.
    const bool healthy = gateway && co_await gateway->GetServerHealth(kHealthTimeLimit);
    if (!healthy) {
      SetShown(miniLoading, false);
      ClosePopup();
      co_return;
    }
    // The local pointer keeps the controller alive through both waits, even if the container lets
    // go of it.
    std::shared_ptr<YaldaLeaderboardController> controller =
        YaldaEventContainer::Storage().LeaderboardController;
    // Written before the list is read, so that the ranking fetched next can already hold the new
    // score. A failed write skips the reading too.
    co_await controller->UpdatePlayerDataInLeaderboard(*_leaderboardConfig);
    co_await controller->GetLeaderboardData(*_leaderboardConfig);
  } catch (const std::exception& e) {
    engine::Debug::Log(std::string("The Yalda main tab could not load its ranking: ") + e.what());
  }
  // Play stays off when even this last check fails, and the indicator goes all the same.
  bool accepts = false;
  // Asked in a try of its own, so that a ranking that failed to load does not by itself keep play
  // off.
  try {
    accepts = co_await YaldaEventContainer::Storage().LeaderboardController->CouldBeSubmitScore(
        *_leaderboardConfig);
  } catch (const std::exception& e) {
    engine::Debug::Log(std::string("The Yalda main tab could not ask whether scores count: ") + e.what());
  }
  // The button is looked up again because it may have been destroyed during the waits.
  if (engine::Button* play = startLevelButton.Get()) play->interactable = accepts;
  SetShown(miniLoading, false);
}

void YaldaMainPopup::Initialize() {
  _yaldaEventConfig = ActiveEventConfig<YaldaEventConfig>();
  if (!_yaldaEventConfig) throw std::logic_error("the Yalda event is not active");
  if (engine::Text* title = referralTitle.Get())
    title->text = Persian("دوستانت رو دعوت کن \n" + std::to_string(_yaldaEventConfig->ReferralRewardAmount) +
                          "  انار هدیه بگیر ");
  OnTap(openShopButton, [this] { OpenShop(); });
  OnTap(openReferralButton, [this] { OpenReferral(); });
  // Shown only in a build with the referral programme's popup.
  engine::Assets& assets = engine::World::Current().assets();
  if (engine::Button* referral = openReferralButton.Get())
    referral->gameObject().SetActive(assets.HasTemplate(home::ReferralPopUpManager::PopupKey));
  _levelRepo = assets.Load<core_game::LevelRepo>(LevelRepoKey);
  _leaderboardConfig = LoadYaldaLeaderboardConfig();
  OnTap(closeButton, [this] { ClosePopup(); });
  OnTap(infoButton, [this] { ShowInfoPopup(); });
  OnTap(startLevelButton, [this] { StartLevel(); });
}

void YaldaMainPopup::InitializeLevelGenerator() {
  std::shared_ptr<core_game::ILevelGenerator>& mode = YaldaMode();
  // A generator that is already registered is kept, so opening the tab again reuses it.
  if (!mode) mode = std::make_shared<core_game::YaldaLevelGenerator>();
}

bool YaldaMainPopup::HasLevelLeft() const {
  // The player's level is an index from 0: with 10 levels, 9 >= 9 leaves one to play and 9 >= 10
  // does not. The cast to int matters for an empty list, where 0 - 1 must be -1; in size_t it
  // would wrap to a huge number. A missing list counts as no level left.
  return _levelRepo &&
         static_cast<int>(_levelRepo->levels.size()) - 1 >= FoundationServices::DataManager()->YaldaLevel();
}

void YaldaMainPopup::ChangePlayButtonUi() {
  const int level = FoundationServices::DataManager()->YaldaLevel();
  if (!HasLevelLeft()) {
    // The season's levels are all played: nothing to name, and play starts nothing.
    if (engine::Text* currency = levelCurrency.Get()) currency->text = "";
    if (engine::Text* title = startLevelButtonTitle.Get()) title->text = AllLevelsPlayedCaption;
    return;
  }
  // HasLevelLeft has already ruled out a missing list and an index past its end.
  const core_game::LevelTag tag = _levelRepo->levels[static_cast<size_t>(level)].levelTag;
  if (engine::Text* currency = levelCurrency.Get())
    currency->text = Persian(std::to_string(_yaldaEventConfig->GetLevelScore(tag))) + CurrencySuffix;
  // The index counts from 0 and the caption from 1, so level 0 is shown as 1.
  if (engine::Text* title = startLevelButtonTitle.Get())
    title->text = Persian(LevelCaption + std::to_string(level + 1));
}

void YaldaMainPopup::StartLevel() {
  if (_isLoading) return;
  // Set before the checks below, so the event's generator becomes the current one even when no
  // level starts.
  core_game::CoreGameServices::CurrentLevelGenerator() = YaldaMode();
  if (!HasLevelLeft()) return;
  if (!home::CoreGameEntry::CanPlay()) {
    FoundationServices::PopupManager()->ShowPopupByForce<foundation::BasePopupController>(
        home::NeedMoreHeartPopupHandler::PopupKey);
    return;
  }
  // Reports the index and not the caption's number: the level captioned 1 is sent with the ending
  // 0.
  online::SendToGameAnalyticsAndFirebase("yld_Lvl_Start_" +
                                         std::to_string(FoundationServices::DataManager()->YaldaLevel()));
  engine::Spawn(this, TryToLoadCoreGame());
}

engine::Task<> YaldaMainPopup::TryToLoadCoreGame() {
  // Set before the wait, so that StartLevel turns away taps made during it. A successful start
  // leaves it set; a false result clears it, and play can be tried again.
  _isLoading = true;
  // The recovery check comes first; a failed check still loads the level.
  const bool started = co_await home::CoreGameEntry::TryToLoadCoreGame();
  if (!started) _isLoading = false;
}

void YaldaMainPopup::OpenShop() {
  ClosePopup();
  // With no main menu the tap only closes the popup.
  if (std::shared_ptr<home::MainMenuManager> menu = home::HomeServices::MainMenuManager())
    menu->SetMenuPage(home::MenuType::Shop, kShopMoveSeconds);
}

void YaldaMainPopup::OpenReferral() {
  ClosePopup();
  home::ReferralPopUpManager::Open();
}

void YaldaMainPopup::ShowInfoPopup() {
  YaldaEventPopup::ShowInfoPopup();
}

void YaldaMainPopup::ClosePopup() {
  // The tab does not close itself; the callback from Setup does it, and without one nothing
  // happens.
  if (_onClose) _onClose();
}

}  // namespace live_ops
