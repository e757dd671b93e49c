#pragma once
#include <functional>
#include <memory>

#include "live_ops/events/duel_event_config.h"
#include "platform/engine/game_object.h"

namespace engine {
class Button;
}

namespace live_ops {

// The duel popup's result: the win tab, whose button claims the win rewards, or the lose tab; either
// close ends with the popup closing.
class ResultTabHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> winTab;
  engine::Ref<engine::GameObject> loseTab;
  engine::Ref<engine::Button> LoseCloseButton;
  engine::Ref<engine::Button> WinCloseButton;

  void ShowResult(bool isWin, std::function<void()> onClosed);
  void CloseResult(const std::function<void()>& onClosed);
  void GetRewards();
  void SetupResultPanel(std::shared_ptr<DuelEventConfig> config);

 protected:
  void Awake() override;

 private:
  void HideTabs();
  std::shared_ptr<DuelEventConfig> _duelEventConfig;
  std::function<void()> _onClosed;
};

}  // namespace live_ops
