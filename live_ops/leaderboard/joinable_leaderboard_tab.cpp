/*
 * Moves a ranking's tab from locked to listed. The start button leads to TakePart, directly or
 * after the profile editor has supplied a name, and TakePart and the retry button both end in
 * UpdateLeaderboard, which has LeaderboardController write and list this one ranking.
 */
#include "live_ops/leaderboard/joinable_leaderboard_tab.h"

#include <memory>
#include <string>

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "home/profile/profile_popup.h"
#include "live_ops/leaderboard/leaderboard_controller.h"
#include "live_ops/leaderboard/leaderboard_services.h"

namespace live_ops {

namespace {
bool HasName() {
  return !foundation::FoundationServices::DataManager()->PlayerName().empty();
}
}  // namespace

void JoinableLeaderboardTab::Start() {
  // The listeners hold a Ref instead of a plain pointer, so a click after the tab is gone does
  // nothing.
  engine::Ref<JoinableLeaderboardTab> self(this);
  if (engine::Button* button = retryButton.Get())
    button->onClick.AddListener([self] {
      if (JoinableLeaderboardTab* tab = self.Get()) tab->UpdateLeaderboard();
    });
  if (engine::Button* button = startButton.Get())
    button->onClick.AddListener([self] {
      if (JoinableLeaderboardTab* tab = self.Get()) tab->StartLeaderboard();
    });
}

void JoinableLeaderboardTab::UpdateLeaderboard() {
  HideRetry();
  std::shared_ptr<LeaderboardController> controller = LeaderboardServices::Storage().leaderboardController;
  if (controller) engine::Spawn(this, controller->SetupOneLeaderboard(ControllerType()));
}

void JoinableLeaderboardTab::StartLeaderboard() {
  if (HasName()) {
    TakePart();
    return;
  }
  home::ProfilePopup::Open([self = engine::Ref<JoinableLeaderboardTab>(this)] {
    if (JoinableLeaderboardTab* tab = self.Get()) tab->OnProfileSaved();
  });
}

void JoinableLeaderboardTab::OnProfileSaved() {
  // A save can still leave the name empty; the start button then stays for another try.
  if (!HasName()) return;
  TakePart();
}

void JoinableLeaderboardTab::TakePart() {
  // Hidden before the listing starts, so a second tap cannot start another one.
  if (engine::Button* button = startButton.Get()) button->gameObject().SetActive(false);
  UpdateLeaderboard();
}

void JoinableLeaderboardTab::ShowLimitMessage(int minLevel) {
  engine::Text* text = levelLimitMessage.Get();
  if (!text) return;
  std::string message = LimitMessageText();
  // With minLevel 9 the three characters "{0}" become "10". A text without "{0}" makes replace
  // throw std::out_of_range.
  message.replace(message.find("{0}"), 3, std::to_string(minLevel + 1));
  text->text = message;
  text->gameObject().SetActive(true);
}

void JoinableLeaderboardTab::ShowStartButton() {
  if (engine::Text* text = levelLimitMessage.Get()) text->gameObject().SetActive(false);
  if (engine::Button* button = startButton.Get()) button->gameObject().SetActive(true);
}

}  // namespace live_ops
