/*
 * Fills the widgets of one ranking row and runs its gift tooltip. Each setter skips a widget that
 * is absent, so a row template may leave parts out. The row joins the main menu's scroll observers
 * in Awake and leaves them in OnDestroy. A tap on the gift button sends the same notice as a
 * scroll, which is how opening one tooltip closes the others.
 */
#include "live_ops/leaderboard/leader_board_score_row.h"

#include <utility>

#include "foundation/utils/localization_utils.h"
#include "foundation/utils/rtl_utils.h"
#include "home/main_menu/main_menu_scroll_observer.h"
#include "home/services/home_services.h"
#include "live_ops/leaderboard/leaderboard_gift_box.h"

namespace live_ops {

namespace {
std::string PersianNumber(int value) {
  return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
}
void SetSprite(const engine::Ref<engine::Image>& image, std::shared_ptr<engine::Sprite> texture) {
  if (engine::Image* picture = image.Get()) picture->sprite = std::move(texture);
}
void SetColor(engine::Graphic* graphic, engine::Color color) {
  if (graphic) graphic->color = color;
}
}  // namespace

void LeaderBoardScoreRow::Awake() {
  // The observer service may be absent; the row then works, but scrolling does not close its
  // tooltip.
  if (auto observers = home::HomeServices::MainMenuScrollObserver()) observers->Subscribe(this);
  if (engine::Button* button = giftBoxInfoButton.Get()) {
    engine::Ref<LeaderBoardScoreRow> self(this);
    button->onClick.AddListener([self] {
      if (LeaderBoardScoreRow* row = self.Get()) row->OpenGiftBoxInfo();
    });
  }
}

void LeaderBoardScoreRow::OnDestroy() {
  // Subscribe was given a plain pointer to this row, so it has to be withdrawn before the row goes
  // away.
  if (auto observers = home::HomeServices::MainMenuScrollObserver()) observers->Unsubscribe(this);
}

void LeaderBoardScoreRow::OpenGiftBoxInfo() {
  LeaderboardGiftBox* tooltip = leaderboardGiftBox.Get();
  // Read before the notice goes out, because this row observes too and its own OnScroll hides the
  // tooltip. Read afterwards, it would be false on a second tap as well, and the tooltip would
  // reopen instead of closing.
  const bool wasShown = tooltip && tooltip->gameObject().activeSelf();
  if (auto observers = home::HomeServices::MainMenuScrollObserver()) observers->NotifyScrollObservers();
  // The observers may have closed or destroyed anything; look the tooltip up again.
  if (!wasShown)
    if (LeaderboardGiftBox* again = leaderboardGiftBox.Get()) again->gameObject().SetActive(true);
}

// Runs for real scrolling and for the notice sent by OpenGiftBoxInfo, the tapped row's own
// included.
void LeaderBoardScoreRow::OnScroll() {
  if (LeaderboardGiftBox* tooltip = leaderboardGiftBox.Get()) tooltip->gameObject().SetActive(false);
}

void LeaderBoardScoreRow::ChangeScore(int value) {
  if (engine::Text* text = score.Get()) text->text = PersianNumber(value);
}
void LeaderBoardScoreRow::ChangeRank(int value) {
  if (engine::Text* text = rank.Get()) text->text = PersianNumber(value);
}
void LeaderBoardScoreRow::ChangeRankMorThan100() {
  // The plus sign stands before the digits in the source string, and only the number's text is
  // replaced; colours and cover art stay as they are.
  if (engine::Text* text = rank.Get()) text->text = foundation::LocalizationUtils::ToPersianNumbers("+100");
}
void LeaderBoardScoreRow::ChangePlayerName(const std::string& name) {
  if (engine::Text* text = playerName.Get()) text->text = foundation::RtlUtils::FixRtlPersianText(name);
}
void LeaderBoardScoreRow::ChangeAvatar(std::shared_ptr<engine::Sprite> texture) {
  SetSprite(avatar, std::move(texture));
}
void LeaderBoardScoreRow::ChangeFrame(std::shared_ptr<engine::Sprite> texture) {
  SetSprite(frame, std::move(texture));
}
void LeaderBoardScoreRow::ChangeRankCoverImage(std::shared_ptr<engine::Sprite> texture) {
  SetSprite(rankCoverImage, std::move(texture));
  // Setting the picture also makes the cover visible, so a template can keep it hidden for ranks
  // that have no art.
  if (engine::Image* cover = rankCoverImage.Get()) cover->gameObject().SetActive(true);
}
void LeaderBoardScoreRow::SetGiftBox(const std::vector<foundation::ClaimRewardModel>& rewards,
                                     std::shared_ptr<engine::Sprite> texture) {
  SetSprite(giftBox, std::move(texture));
  if (engine::Image* box = giftBox.Get()) box->gameObject().SetActive(true);
  // Initialize appends to the items already there, so a second call on the same row would list the
  // rewards twice.
  if (LeaderboardGiftBox* tooltip = leaderboardGiftBox.Get()) tooltip->Initialize(rewards);
  // Enabled last: if Initialize throws, for instance on a reward type without an icon, the button
  // stays as it was.
  if (engine::Button* button = giftBoxInfoButton.Get()) button->interactable = true;
}
void LeaderBoardScoreRow::ChangeBackgroundImageColor(engine::Color color) {
  SetColor(backgroundImage.Get(), color);
}
void LeaderBoardScoreRow::ChangeScoreBackgroundImage(engine::Color color) {
  SetColor(scoreBackgroundImage.Get(), color);
}
void LeaderBoardScoreRow::ChangeScoreColor(engine::Color color) {
  SetColor(score.Get(), color);
}
void LeaderBoardScoreRow::ChangeRankColor(engine::Color color) {
  SetColor(rank.Get(), color);
}
void LeaderBoardScoreRow::ChangeScoreTitleColor(engine::Color color) {
  SetColor(scoreTitle.Get(), color);
}

}  // namespace live_ops
