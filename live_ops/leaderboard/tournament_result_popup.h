#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/rewards/claim_reward_model.h"
#include "live_ops/leaderboard/base_leaderboard_row_decorator.h"
#include "live_ops/leaderboard/tournament_config.h"
#include "platform/engine/ui/button.h"

namespace live_ops {

// The results of the weekly period that has just ended, as the server keeps them: the best players
// ranked by score, the player's own row marked, and the player's rank's rewards paid when it closes,
// once for the period.
class TournamentResultPopup : public foundation::BasePopupController {
 public:
  static constexpr const char* PopupKey = "TournamentResultPopup";
  static constexpr const char* RowKey = "ResultPlayerScoreRow";

  engine::Ref<engine::GameObject> content;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  // Fills the popup with the results of the period that ended at `period` (its reset on the server
  // clock): it closes itself when there are none.
  engine::Task<> Init(TournamentConfig config, int64_t period);
  LeaderBoardScoreRow* AddScoreToLeaderboard(const online::LeaderboardScoreModel& scoreModel,
                                             const std::string& playerId);
  void AddPlayerToLeaderboard(const online::LeaderboardScoreModel& scoreModel);
  // The rewards the player is paid on closing.
  void CheckPlayerReward(int rank);
  void ScoreInit(const online::GlobalLeaderboardScoreUiModel& model) {
    _globalLeaderboardScoreUiModel = model;
  }

  const std::optional<std::vector<foundation::ClaimRewardModel>>& Reward() const { return _reward; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Pays the reward, if any, and records the period's popup as closed, in one commit; then the rankings
  // are listed again.
  void OnClosed();

  online::GlobalLeaderboardScoreUiModel _globalLeaderboardScoreUiModel;
  LoadedTextures _loadedTextures;
  int _scoreCount = 0;
  TournamentConfig _config;
  int64_t _period = 0;
  std::optional<std::vector<foundation::ClaimRewardModel>> _reward;
};

}  // namespace live_ops
