#include "live_ops/leaderboard/base_leaderboard_row_decorator.h"

#include <stdexcept>

#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/profile_name_refinement.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/random_generation_utils.h"
#include "live_ops/leaderboard/leader_board_score_row.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace live_ops {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
  if (engine::GameObject* go = object.Get()) go->SetActive(value);
}

// A nameless record shows a number taken from its public id, the same on every device. The default name
// comes in display order already; ordering it a second time would turn it back.
void ShowName(LeaderBoardScoreRow& row, const std::string& name, const std::string& publicId) {
  if (!name.empty()) {
    row.ChangePlayerName(name);
    return;
  }
  const int number = foundation::RandomGenerationUtils::GenerateDeterministicFiveDigitNumber(publicId);
  if (engine::Text* text = row.playerName.Get())
    text->text = foundation::ProfileNameRefinement::EmptyProfileNameCheck(name, std::to_string(number));
}

std::shared_ptr<engine::Sprite> LoadTexture(const std::string& key) {
  return engine::World::Current().assets().Load<engine::Sprite>(key);
}

}  // namespace

void BaseLeaderboardRowDecorator::ShowLoading() {
  SetActive(loadingPanel, true);
  if (engine::Text* text = loadingText.Get()) text->text = LoadingText;
  SetActive(miniSpinLoading, true);
  if (engine::Button* button = retryButton.Get()) button->gameObject().SetActive(false);
}

void BaseLeaderboardRowDecorator::CloseLoading() {
  SetActive(loadingPanel, false);
}

void BaseLeaderboardRowDecorator::ShowRetry() {
  if (engine::Text* text = loadingText.Get()) text->text = RetryText;
  SetActive(miniSpinLoading, false);
  if (engine::Button* button = retryButton.Get()) button->gameObject().SetActive(true);
}

void BaseLeaderboardRowDecorator::HideRetry() {
  SetActive(loadingPanel, false);
  if (engine::Button* button = retryButton.Get()) button->gameObject().SetActive(false);
}

void BaseLeaderboardRowDecorator::ResetLeaderboard() {
  if (_leaderboardRows.empty()) return;
  _scoreCount = 0;
  for (const auto& row : _leaderboardRows)
    if (engine::GameObject* go = row.Get()) engine::Destroy(go);
  _leaderboardRows.clear();
}

LeaderBoardScoreRow* BaseLeaderboardRowDecorator::AddScoreToLeaderboard(
    const online::LeaderboardScoreModel& scoreModel, const std::string& objectName) {
  engine::GameObject* rowObject = engine::Instantiate(objectName, content.Get());
  _leaderboardRows.emplace_back(rowObject);
  auto* row = rowObject->GetComponent<LeaderBoardScoreRow>();
  if (!row) throw std::runtime_error("the row template '" + objectName + "' has no LeaderBoardScoreRow");

  auto avatar = LoadTexture(scoreModel.avatarKey);
  auto frame = LoadTexture(scoreModel.avatarFrameKey);
  row->ChangeAvatar(avatar);
  row->ChangeFrame(frame);
  row->ChangeScore(scoreModel.score);
  row->ChangeRank(_scoreCount + 1);
  ShowName(*row, scoreModel.playerName, scoreModel.uniqueId);
  loadedTextures.push_back(avatar);
  loadedTextures.push_back(frame);

  const auto& medals = _globalLeaderboardScoreUiModel.rankingMedalBackgroundKey;
  if (static_cast<int>(medals.size()) > _scoreCount) {
    auto medal = LoadTexture(medals[_scoreCount]);
    row->ChangeRankCoverImage(medal);
    loadedTextures.push_back(medal);
  }
  OnAfterRankArtApplied(*row, scoreModel, *rowObject);

  if (engine::GameObject* list = content.Get()) {
    engine::RectTransform& rect = list->transform();
    rect.sizeDelta.y += _globalLeaderboardScoreUiModel.scoreHeight;
  }
  rowObject->transform().localScale = {1, 1, 1};
  ++_scoreCount;
  return row;
}

void BaseLeaderboardRowDecorator::AddPlayerToLeaderboard(const online::LeaderboardScoreModel& scoreModel,
                                                         const std::string& objectName) {
  LeaderBoardScoreRow* row = AddScoreToLeaderboard(scoreModel, objectName);
  const auto& look = _globalLeaderboardScoreUiModel;
  row->ChangeBackgroundImageColor(look.activePlayerBackgroundColor);
  row->ChangeScoreBackgroundImage(look.activePlayerScoreBackgroundColor);
  row->ChangeScoreColor(look.activePlayerScoreFontColor);
  row->ChangeScoreTitleColor(look.activePlayerScoreTitleFontColor);
  row->ChangeRankColor(look.activePlayerScoreTitleFontColor);

  // The server's copy may be older than the profile the player has just edited.
  foundation::DataManager& data = *foundation::FoundationServices::DataManager();
  auto avatar = LoadTexture(data.PlayerAvatarKey());
  auto frame = LoadTexture(data.PlayerAvatarFrameKey());
  row->ChangeAvatar(avatar);
  row->ChangeFrame(frame);
  ShowName(*row, data.PlayerName(), scoreModel.uniqueId);
  loadedTextures.push_back(avatar);
  loadedTextures.push_back(frame);
}

void BaseLeaderboardRowDecorator::OnAfterRankArtApplied(LeaderBoardScoreRow&,
                                                        const online::LeaderboardScoreModel&,
                                                        engine::GameObject&) {}

}  // namespace live_ops
