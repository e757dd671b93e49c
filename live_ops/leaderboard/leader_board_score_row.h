#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "home/main_menu/i_menu_scroll_observer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

class LeaderboardGiftBox;

// One row of a ranking. It closes its gift tooltip whenever the main menu scrolls or another tooltip
// opens.
class LeaderBoardScoreRow : public engine::Component, public home::IMenuScrollObserver {
 public:
  engine::Ref<engine::Text> score;
  engine::Ref<engine::Text> scoreTitle;  // may be absent
  engine::Ref<engine::Text> rank;
  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::Image> avatar;
  engine::Ref<engine::Image> frame;
  engine::Ref<engine::Image> rankCoverImage;
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::Image> scoreBackgroundImage;
  engine::Ref<engine::Image> giftBox;
  engine::Ref<LeaderboardGiftBox> leaderboardGiftBox;
  engine::Ref<engine::Button> giftBoxInfoButton;

  // A tap opens this row's tooltip and closes every other; a second tap closes it.
  void OpenGiftBoxInfo();
  void OnScroll() override;

  void ChangeScore(int value);
  void ChangeRank(int value);
  void ChangeRankMorThan100();
  void ChangePlayerName(const std::string& name);
  void ChangeAvatar(std::shared_ptr<engine::Sprite> texture);
  void ChangeFrame(std::shared_ptr<engine::Sprite> texture);
  void ChangeRankCoverImage(std::shared_ptr<engine::Sprite> texture);
  void SetGiftBox(const std::vector<foundation::ClaimRewardModel>& rewards,
                  std::shared_ptr<engine::Sprite> texture);
  void ChangeBackgroundImageColor(engine::Color color);
  void ChangeScoreBackgroundImage(engine::Color color);
  void ChangeScoreColor(engine::Color color);
  void ChangeRankColor(engine::Color color);
  void ChangeScoreTitleColor(engine::Color color);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace live_ops
