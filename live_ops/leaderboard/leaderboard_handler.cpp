/*
 * Connects the leaderboard page: registers its tabs, starts the setup of the rankings and switches
 * between the all-time and weekly panels. The main menu can open the all-time panel through a
 * callback that lives as long as this handler. The tabs are registered before the setup starts,
 * because the ranking controllers reach them through shared storage.
 */
#include "live_ops/leaderboard/leaderboard_handler.h"

#include <exception>

#include "home/main_menu/main_menu_manager.h"
#include "home/services/home_services.h"
#include "live_ops/leaderboard/global_leaderboard_tab.h"
#include "live_ops/leaderboard/leaderboard_manager.h"
#include "live_ops/leaderboard/leaderboard_services.h"
#include "live_ops/leaderboard/tournament_leaderboard_tab.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/image.h"

namespace live_ops {

namespace {
void Tint(const engine::Ref<engine::Button>& button, engine::Color color) {
  // Only an Image on the button's own object is coloured; a button without one is left alone.
  if (engine::Button* b = button.Get())
    if (auto* image = b->gameObject().GetComponent<engine::Image>()) image->color = color;
}
void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
  if (engine::GameObject* go = object.Get()) go->SetActive(value);
}
}  // namespace

// An exception from SetUp is logged and both tabs offer a retry, so a failure here still leaves
// the page with a way to load.
void LeaderboardHandler::Awake() {
  try {
    SetUp();
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
    if (GlobalLeaderboardTab* tab = globalLeaderboardTab.Get()) tab->ShowRetry();
    if (TournamentLeaderboardTab* tab = tournamentLeaderboardTab.Get()) tab->ShowRetry();
  }
}

void LeaderboardHandler::SetUp() {
  LeaderboardServices::Storage().leaderboardHandler = this;
  LeaderboardServices::Storage().globalLeaderboardTab = globalLeaderboardTab;
  if (auto menu = home::HomeServices::MainMenuManager()) {
    // The callback is kept by the menu, outside this object, so it holds a Ref and checks it on
    // each call.
    engine::Ref<LeaderboardHandler> self(this);
    menu->showGlobalLeaderboard = [self] {
      if (LeaderboardHandler* handler = self.Get()) handler->ShowGlobalLeaderboard();
    };
  }
  if (TournamentLeaderboardTab* tab = tournamentLeaderboardTab.Get()) tab->Init();
  // Comes after the tab registration above; the rankings are set up in a spawned task, so the
  // buttons are connected without waiting for the server's list.
  UpdateLeaderboard();
  engine::Ref<LeaderboardHandler> self(this);
  if (engine::Button* button = globalLeaderboardButton.Get())
    button->onClick.AddListener([self] {
      if (LeaderboardHandler* handler = self.Get()) handler->ShowGlobalLeaderboard();
    });
  if (engine::Button* button = weeklyTournamentButton.Get())
    button->onClick.AddListener([self] {
      if (LeaderboardHandler* handler = self.Get()) handler->ShowWeeklyLeaderboard();
    });
}

void LeaderboardHandler::OnDestroy() {
  // Removes the callback set in SetUp, so the menu does not keep one for a page that is gone.
  if (auto menu = home::HomeServices::MainMenuManager()) menu->showGlobalLeaderboard = nullptr;
}

void LeaderboardHandler::ShowGlobalLeaderboard() {
  // The open panel's button turns white and the other one takes selectColor; ShowWeeklyLeaderboard
  // does the reverse.
  Tint(weeklyTournamentButton, selectColor);
  Tint(globalLeaderboardButton, engine::Color::White());
  SetActive(globalLeaderboard, true);
  SetActive(weeklyLeaderboard, false);
}

void LeaderboardHandler::ShowWeeklyLeaderboard() {
  Tint(weeklyTournamentButton, engine::Color::White());
  Tint(globalLeaderboardButton, selectColor);
  SetActive(globalLeaderboard, false);
  SetActive(weeklyLeaderboard, true);
  // Refreshed on every switch to this panel, after it has been made active; the all-time panel
  // needs no such step.
  if (TournamentLeaderboardTab* tab = tournamentLeaderboardTab.Get()) tab->UpdateUI();
}

void LeaderboardHandler::UpdateLeaderboard() {
  // Without a manager in storage nothing is started, and the tabs stay as they are.
  if (auto manager = LeaderboardServices::Storage().leaderboardManager)
    engine::Spawn(this, manager->InitLeaderboards());
}

}  // namespace live_ops
