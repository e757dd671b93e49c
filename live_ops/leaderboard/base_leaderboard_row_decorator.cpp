/*
 * Builds leaderboard rows from server records and shows the loading and retry states around a
 * listing. AddRecord parses a record's metadata, keeps the given look and adds either a plain row
 * or the player's own. A row is instantiated, remembered for the next reset, filled, offered to a
 * hook for subclasses and then placed. Ranks come from a running count, so records must be added
 * in rank order. The free functions work on a single row without a decorator's state.
 */
#include "live_ops/leaderboard/base_leaderboard_row_decorator.h"

#include <exception>
#include <stdexcept>

#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/profile_name_refinement.h"
#include "foundation/player_data/public_id.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/json_serialization_utility.h"
#include "foundation/utils/random_generation_utils.h"
#include "live_ops/leaderboard/leader_board_score_row.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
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

// Each load is added to the caller's list, which keeps a share of the sprite. The player's own row
// loads an avatar and a frame twice, so the list may hold repeats.
std::shared_ptr<engine::Sprite> LoadTexture(const std::string& key, LoadedTextures& textures) {
  auto texture = engine::World::Current().assets().Load<engine::Sprite>(key);
  textures.push_back(texture);
  return texture;
}

}  // namespace

LeaderBoardScoreRow* CreateRow(const std::string& objectName, engine::GameObject* content) {
  engine::GameObject* rowObject = engine::Instantiate(objectName, content);
  auto* row = rowObject->GetComponent<LeaderBoardScoreRow>();
  // A template without the component throws here, before a null row could reach the callers, which
  // use the pointer unchecked.
  if (!row) throw std::runtime_error("the row template '" + objectName + "' has no LeaderBoardScoreRow");
  return row;
}

void ShowRecordOnRow(LeaderBoardScoreRow& row, const online::LeaderboardScoreModel& model, int rank,
                     const online::GlobalLeaderboardScoreUiModel& look, LoadedTextures& textures) {
  row.ChangeAvatar(LoadTexture(model.avatarKey, textures));
  row.ChangeFrame(LoadTexture(model.avatarFrameKey, textures));
  row.ChangeScore(model.score);
  row.ChangeRank(rank);
  ShowName(row, model.playerName, model.uniqueId);
  const auto& medals = look.rankingMedalBackgroundKey;
  // Ranks count from 1, the list from 0: with three medals, rank 3 takes index 2 and rank 4 keeps
  // the template's cover.
  if (rank >= 1 && static_cast<int>(medals.size()) >= rank)
    row.ChangeRankCoverImage(LoadTexture(medals[rank - 1], textures));
}

// Meant to run after ShowRecordOnRow: it writes over the avatar, frame and name set there, while
// score and rank stay the record's.
void ShowOwnProfileOnRow(LeaderBoardScoreRow& row, const std::string& publicId,
                         const online::GlobalLeaderboardScoreUiModel& look, LoadedTextures& textures) {
  row.ChangeBackgroundImageColor(look.activePlayerBackgroundColor);
  row.ChangeScoreBackgroundImage(look.activePlayerScoreBackgroundColor);
  row.ChangeScoreColor(look.activePlayerScoreFontColor);
  row.ChangeScoreTitleColor(look.activePlayerScoreTitleFontColor);
  row.ChangeRankColor(look.activePlayerScoreTitleFontColor);
  // The server's copy may be older than the profile the player has just edited.
  foundation::DataManager& data = *foundation::FoundationServices::DataManager();
  row.ChangeAvatar(LoadTexture(data.PlayerAvatarKey(), textures));
  row.ChangeFrame(LoadTexture(data.PlayerAvatarFrameKey(), textures));
  ShowName(row, data.PlayerName(), publicId);
}

void PlaceRow(engine::GameObject* content, engine::GameObject& row, float height) {
  // The content grows by one row height for each row: three rows of 100 add 300.
  if (content) content->transform().sizeDelta.y += height;
  row.transform().localScale = {1, 1, 1};
}

// Only these exact texts count as empty; anything else goes on to the parser.
bool HasNoMetadata(const std::string& metadata) {
  return metadata.empty() || metadata == "{}";
}

void BaseLeaderboardRowDecorator::ShowLoading() {
  SetActive(loadingPanel, true);
  if (engine::Text* text = loadingText.Get()) text->text = LoadingText;
  SetActive(miniSpinLoading, true);
  if (engine::Button* button = retryButton.Get()) button->gameObject().SetActive(false);
}

void BaseLeaderboardRowDecorator::CloseLoading() {
  SetActive(loadingPanel, false);
}

// Does not switch the panel on itself: it relies on ShowLoading having made it visible before.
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
  // Back to 0, so that the first row added next gets rank 1 again.
  _scoreCount = 0;
  for (const auto& row : _leaderboardRows)
    if (engine::GameObject* go = row.Get()) engine::Destroy(go);
  _leaderboardRows.clear();
}

LeaderBoardScoreRow* BaseLeaderboardRowDecorator::AddScoreToLeaderboard(
    const online::LeaderboardScoreModel& scoreModel, const std::string& objectName) {
  LeaderBoardScoreRow* row = CreateRow(objectName, content.Get());
  // Remembered before it is filled, so that ResetLeaderboard can still destroy it if a later step
  // throws.
  _leaderboardRows.emplace_back(&row->gameObject());
  ShowRecordOnRow(*row, scoreModel, _scoreCount + 1, _globalLeaderboardScoreUiModel, loadedTextures);
  // After the common art, so an override can replace it, and before the row is placed; on the
  // player's own row the profile look still comes later.
  OnAfterRankArtApplied(*row, scoreModel, row->gameObject());
  PlaceRow(content.Get(), row->gameObject(), _globalLeaderboardScoreUiModel.scoreHeight);
  ++_scoreCount;
  return row;
}

void BaseLeaderboardRowDecorator::AddPlayerToLeaderboard(const online::LeaderboardScoreModel& scoreModel,
                                                         const std::string& objectName) {
  LeaderBoardScoreRow* row = AddScoreToLeaderboard(scoreModel, objectName);
  ShowOwnProfileOnRow(*row, scoreModel.uniqueId, _globalLeaderboardScoreUiModel, loadedTextures);
}

void BaseLeaderboardRowDecorator::AddRecord(const std::string& metadata, std::optional<int> score,
                                            const online::GlobalLeaderboardScoreUiModel& look,
                                            const std::string& objectName) {
  if (HasNoMetadata(metadata)) return;
  auto model = foundation::JsonSerializationUtility::Deserialize<online::LeaderboardScoreModel>(metadata);
  if (!model) return;
  // A given score replaces the one in the metadata; without one the metadata's stays.
  if (score) model->score = *score;
  // Stored before the row is added, because both add methods read the look from the member.
  _globalLeaderboardScoreUiModel = look;
  const std::string me =
      foundation::PublicId::Of(foundation::FoundationServices::DataManager()->PlayerUniqueId());
  // An empty id must not match, or a record without an id would be taken for the player's own.
  if (!me.empty() && model->uniqueId == me)
    AddPlayerToLeaderboard(*model, objectName);
  else
    AddScoreToLeaderboard(*model, objectName);
}

void BaseLeaderboardRowDecorator::OnAfterRankArtApplied(LeaderBoardScoreRow&,
                                                        const online::LeaderboardScoreModel&,
                                                        engine::GameObject&) {}

// The tab is asked for again after the wait and may be null by then. A standard exception from the
// listing is logged and ends in the retry look instead of reaching the caller.
engine::Task<> ShowWhileListing(std::function<BaseLeaderboardRowDecorator*()> tab, engine::Task<> listing) {
  if (BaseLeaderboardRowDecorator* t = tab()) t->ShowLoading();
  bool failed = false;
  try {
    co_await std::move(listing);
    if (BaseLeaderboardRowDecorator* t = tab()) t->CloseLoading();
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
    failed = true;
  }
  if (failed)
    if (BaseLeaderboardRowDecorator* t = tab()) t->ShowRetry();
}

}  // namespace live_ops
