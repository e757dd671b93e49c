#pragma once
#include <memory>
#include <vector>

#include "foundation/utils/notification.h"
#include "live_ops/bots/profile_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine

namespace live_ops {

class DuelMainPopup;

// The duel popup's search tab: the find button, a few seconds of decoy opponents changing every
// 0.2 s, then the opponent and the play button. The real opponent is the bot the popup makes when the
// search begins.
class OpponentFinderTabHandler : public engine::Component {
 public:
  static constexpr float kStepSeconds = 0.2f;
  static constexpr int kDecoysPerSearch = 5;

  engine::Ref<engine::GameObject> PlayerFighter;
  engine::Ref<engine::GameObject> OpponentFighter;
  engine::Ref<DuelMainPopup> duelMainPopup;
  engine::Ref<engine::Image> opponentAvatarImage;
  engine::Ref<engine::Image> opponentFrameImage;
  engine::Ref<engine::Button> FindOpponentButton;
  engine::Ref<engine::GameObject> PlayGame;
  engine::Ref<engine::Button> CloseOpponentFinderPanelButton;
  float MinFindOpponentDelay = 1;
  float MaxFindOpponentDelay = 3;

  foundation::Notification OnDuelStarted;
  foundation::Notification OnOpponentFinded;

  void OnFindOpponentClicked();
  engine::Task<> StartFindingOpponent();
  void MakeRandomAvatarBot();
  void OpponentFindedSuccessfully();
  void GetRewards();
  void UpdateUIOnOpponentFound();
  bool IsFree() const { return !_isSearchingOpponent; }
  bool IsDuelStarted() const { return _isDuelStarted; }
  // The decoys cached so far, and how many 0.2 s steps the last search took.
  int CachedProfileCount() const { return static_cast<int>(_cachedProfiles.size()); }
  int SearchSteps() const { return _searchSteps; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<ProfileData> _cachedProfiles;
  std::vector<std::shared_ptr<engine::Sprite>> _cachedAvatarIcon;
  std::vector<std::shared_ptr<engine::Sprite>> _cachedFrameIcon;
  int _botAvatarIndex = 0;
  int _botFrameIndex = 0;
  int _searchSteps = 0;
  bool _isDuelStarted = false;
  bool _isSearchingOpponent = false;
};

}  // namespace live_ops
