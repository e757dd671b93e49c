/*
 * Shows how a duel ended and passes control back when the player closes it. ShowResult stores the
 * caller's callback and picks one tab; the two buttons, wired in Awake, then hide the tabs and run
 * that callback, the win button claiming rewards in between. ShowResult must come before a press
 * for the callback to be there.
 */
#include "live_ops/duel/result_tab_handler.h"

#include <utility>

#include "live_ops/duel/duel_logic.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"

namespace live_ops {

void ResultTabHandler::Awake() {
  if (engine::Button* b = LoseCloseButton.Get())
    b->onClick.AddListener([this] {
      HideTabs();
      CloseResult(_onClosed);
    });
  if (engine::Button* b = WinCloseButton.Get())
    b->onClick.AddListener([this] {
      HideTabs();
      // Claimed before the callback runs, since that ends with the popup closing.
      GetRewards();
      CloseResult(_onClosed);
    });
}

void ResultTabHandler::HideTabs() {
  if (engine::GameObject* tab = winTab.Get()) tab->SetActive(false);
  if (engine::GameObject* tab = loseTab.Get()) tab->SetActive(false);
}

void ResultTabHandler::ShowResult(bool isWin, std::function<void()> onClosed) {
  engine::Debug::Log(std::string("ShowResult ") + (isWin ? "True" : "False"));
  _onClosed = std::move(onClosed);
  if (engine::GameObject* tab = winTab.Get()) tab->SetActive(isWin);
  if (engine::GameObject* tab = loseTab.Get()) tab->SetActive(!isWin);
  engine::Debug::Log("end of ShowResult ");
}

// An empty callback is allowed: the panel is then only hidden.
void ResultTabHandler::CloseResult(const std::function<void()>& onClosed) {
  gameObject().SetActive(false);
  if (onClosed) onClosed();
}

// The win rewards were recorded as owed when the result was decided; a lost duel owes nothing.
void ResultTabHandler::GetRewards() {
  DuelLogic::ClaimOwedRewards();
}

void ResultTabHandler::SetupResultPanel(std::shared_ptr<DuelEventConfig> config) {
  _duelEventConfig = std::move(config);
}

}  // namespace live_ops
