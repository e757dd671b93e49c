#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/timers/persian_digital_online_timer_view.h"
#include "online/leaderboard/global_leaderboard_score_ui_model.h"
#include "online/leaderboard/leaderboard_score_model.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

class LeaderBoardScoreRow;
using LoadedTextures = std::vector<std::shared_ptr<engine::Sprite>>;

// A row from the template `objectName` under `content`; a missing template throws.
LeaderBoardScoreRow* CreateRow(const std::string& objectName, engine::GameObject* content);
// The record `model` ranked `rank`: avatar, frame, score, rank, name (a nameless record's number comes
// from its public id) and the rank's cover art. Every picture joins `textures`; a missing one throws.
void ShowRecordOnRow(LeaderBoardScoreRow& row, const online::LeaderboardScoreModel& model, int rank,
                     const online::GlobalLeaderboardScoreUiModel& look, LoadedTextures& textures);
// The player's own row: highlighted, with the player's current profile over the server's copy.
void ShowOwnProfileOnRow(LeaderBoardScoreRow& row, const std::string& publicId,
                         const online::GlobalLeaderboardScoreUiModel& look, LoadedTextures& textures);
// The list grows by one row's height.
void PlaceRow(engine::GameObject* content, engine::GameObject& row, float height);
// A record that gets no row.
bool HasNoMetadata(const std::string& metadata);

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
  virtual void AddPlayerToLeaderboard(const online::LeaderboardScoreModel& scoreModel,
                                      const std::string& objectName);
  void InitScoreUiModel(const online::GlobalLeaderboardScoreUiModel& model) {
    _globalLeaderboardScoreUiModel = model;
  }
  // One listed record, its metadata as written: none without metadata, the player's own found by public
  // id, `score` in place of the metadata's when given. Metadata that is no record throws.
  void AddRecord(const std::string& metadata, std::optional<int> score,
                 const online::GlobalLeaderboardScoreUiModel& look, const std::string& objectName);

  int ScoreCount() const { return _scoreCount; }
  const std::vector<engine::Ref<engine::GameObject>>& Rows() const { return _leaderboardRows; }

 protected:
  virtual void OnAfterRankArtApplied(LeaderBoardScoreRow& row, const online::LeaderboardScoreModel& model,
                                     engine::GameObject& rowObject);

  LoadedTextures loadedTextures;

 private:
  std::vector<engine::Ref<engine::GameObject>> _leaderboardRows;
  int _scoreCount = 0;
};

// The tab's loading state while `listing` runs, closed after it, and its retry state when it fails (the
// failure logged). `tab` is looked up again after the wait: the tab may be gone by then.
engine::Task<> ShowWhileListing(std::function<BaseLeaderboardRowDecorator*()> tab, engine::Task<> listing);

}  // namespace live_ops
