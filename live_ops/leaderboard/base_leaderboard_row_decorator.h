#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/timers/persian_digital_online_timer_view.h"
#include "online/leaderboard/global_leaderboard_score_ui_model.h"
#include "online/leaderboard/leaderboard_score_model.h"
#include "platform/engine/game_object.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

class LeaderBoardScoreRow;

// A ranking's tab: builds its rows, marks the player's own, and shows the loading and retry states.
class BaseLeaderboardRowDecorator : public foundation::PersianDigitalOnlineTimerView {
 public:
  static constexpr const char* LoadingText = "در حال بارگذاری...";
  static constexpr const char* RetryText = "عدم دریافت اطلاعات!!!";

  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::Button> retryButton;
  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<engine::Text> loadingText;
  engine::Ref<engine::GameObject> miniSpinLoading;

  // Set by the controller before each row.
  online::GlobalLeaderboardScoreUiModel _globalLeaderboardScoreUiModel;

  void ShowLoading();
  void CloseLoading();
  void ShowRetry();
  void HideRetry();
  // Destroys every row; the next one is ranked 1.
  void ResetLeaderboard();
  // A row ranked after those already there; a missing picture or template throws.
  LeaderBoardScoreRow* AddScoreToLeaderboard(const online::LeaderboardScoreModel& scoreModel,
                                             const std::string& objectName);
  // The player's own row, highlighted, with the player's current profile over the server's copy.
  void AddPlayerToLeaderboard(const online::LeaderboardScoreModel& scoreModel, const std::string& objectName);
  void InitScoreUiModel(const online::GlobalLeaderboardScoreUiModel& model) {
    _globalLeaderboardScoreUiModel = model;
  }

  int ScoreCount() const { return _scoreCount; }
  const std::vector<engine::Ref<engine::GameObject>>& Rows() const { return _leaderboardRows; }

 protected:
  virtual void OnAfterRankArtApplied(LeaderBoardScoreRow& row, const online::LeaderboardScoreModel& model,
                                     engine::GameObject& rowObject);

 private:
  std::vector<std::shared_ptr<engine::Sprite>> loadedTextures;
  std::vector<engine::Ref<engine::GameObject>> _leaderboardRows;
  int _scoreCount = 0;
};

}  // namespace live_ops
