/*
 * Offers a level to play and closes on a close button or the escape key. A press on play checks
 * for a level and a heart, then either spawns the load or swaps this popup for the one about
 * hearts. Two flags guard it: one for closing, one for a load under way.
 */
#include "home/play_entry/need_more_star_popup.h"

#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "home/play_entry/core_game_entry.h"
#include "home/play_entry/need_more_heart_popup_handler.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/button.h"

namespace home {

void NeedMoreStarPopup::Awake() {
  for (auto& close : closeButtons)
    if (engine::Button* b = close.Get()) b->onClick.AddListener([this] { CloseOnce(); });
  if (engine::Button* b = playGameButton.Get()) b->onClick.AddListener([this] { PlayCoreGame(); });
}

void NeedMoreStarPopup::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) CloseOnce();
}

void NeedMoreStarPopup::PlayCoreGame() {
  if (_closing || _isLoading) return;
  CoreGameEntry::UseMainLevelGenerator();
  if (!CoreGameEntry::HasLevelLeft()) return;
  if (CoreGameEntry::CanPlay()) {
    // Sent before the load, so it also counts presses whose load then fails or gives way to a
    // recovery.
    SendStoryEvent(ContinueEventName);
    engine::Spawn(this, TryToLoadCoreGame());
  } else {
    CloseOnce();
    foundation::FoundationServices::PopupManager()->ShowPopup(NeedMoreHeartPopupHandler::PopupKey);
  }
}

engine::Task<> NeedMoreStarPopup::TryToLoadCoreGame() {
  _isLoading = true;
  const bool started = co_await CoreGameEntry::TryToLoadCoreGame();
  // After a started switch the flag stays set, so further presses do nothing.
  if (!started) _isLoading = false;
}

void NeedMoreStarPopup::SendStoryEvent(const std::string& title) {
  CoreGameEntry::SendFirebaseEvent(title,
                                   {online::PlayerKpiType::PersonalData, online::PlayerKpiType::MetaData});
}

void NeedMoreStarPopup::CloseOnce() {
  if (_closing) return;
  _closing = true;
  Close();
}

}  // namespace home
