#include "live_ops/leaderboard/global_leaderboard_tab.h"

#include <string>
#include <typeindex>

#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "live_ops/leaderboard/global_leaderboard_controller.h"
#include "live_ops/leaderboard/leaderboard_controller.h"
#include "live_ops/leaderboard/leaderboard_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace live_ops {

namespace {

void SetupGlobal(GlobalLeaderboardTab* owner) {
  std::shared_ptr<LeaderboardController> controller = LeaderboardServices::Storage().leaderboardController;
  if (!controller) return;
  engine::Spawn(owner, controller->SetupOneLeaderboard(std::type_index(typeid(GlobalLeaderboardController))));
}

bool HasName() {
  return !foundation::FoundationServices::DataManager()->PlayerName().empty();
}

}  // namespace

void GlobalLeaderboardTab::Start() {
  engine::Ref<GlobalLeaderboardTab> self(this);
  if (engine::Button* button = retryButton.Get())
    button->onClick.AddListener([self] {
      if (GlobalLeaderboardTab* tab = self.Get()) tab->UpdateLeaderboard();
    });
  if (engine::Button* button = startButton.Get())
    button->onClick.AddListener([self] {
      if (GlobalLeaderboardTab* tab = self.Get()) tab->StartLeaderboard();
    });
}

void GlobalLeaderboardTab::UpdateLeaderboard() {
  HideRetry();
  SetupGlobal(this);
}

void GlobalLeaderboardTab::StartLeaderboard() {
  if (HasName()) {
    TakePart();
    return;
  }
  // The profile editor names the player; until the game has one, a name set any other way (the
  // developer options, a test) is taken the same way at the next frame.
  if (engine::World::Current().assets().HasTemplate(ProfilePopupKey))
    foundation::FoundationServices::PopupManager()->ShowPopup(ProfilePopupKey);
  _waitingForProfile = true;
}

void GlobalLeaderboardTab::Update() {
  if (_waitingForProfile && HasName()) OnProfileSaved();
}

void GlobalLeaderboardTab::OnProfileSaved() {
  if (!HasName()) return;
  TakePart();
}

void GlobalLeaderboardTab::TakePart() {
  _waitingForProfile = false;
  if (engine::Button* button = startButton.Get()) button->gameObject().SetActive(false);
  SetupGlobal(this);
}

void GlobalLeaderboardTab::ShowLimitMessage(int minLevel) {
  engine::Text* text = levelLimitMessage.Get();
  if (!text) return;
  std::string message = LimitMessage;
  message.replace(message.find("{0}"), 3, std::to_string(minLevel + 1));
  text->text = message;
  text->gameObject().SetActive(true);
}

void GlobalLeaderboardTab::ShowStartButton() {
  if (engine::Text* text = levelLimitMessage.Get()) text->gameObject().SetActive(false);
  if (engine::Button* button = startButton.Get()) button->gameObject().SetActive(true);
}

void GlobalLeaderboardTab::Init() {
  LeaderboardServices::Storage().globalLeaderboardTab = this;
}

}  // namespace live_ops
