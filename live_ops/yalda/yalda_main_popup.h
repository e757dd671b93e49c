#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace core_game {
struct LevelRepo;
}

namespace live_ops {

struct YaldaEventConfig;
struct YaldaLeaderboardConfig;

// The event popup's main tab for a verified player: the next event level with the pomegranates it pays,
// the referral reward, and the event's ranking. Play starts the next event level while the event
// accepts scores; the shop and the referral buttons lead to the other ways of earning.
class YaldaMainPopup : public engine::Component {
 public:
  static constexpr const char* LevelRepoKey = "YaldaLevelRepo";
  static constexpr const char* LevelCaption = "مرحله   ";
  static constexpr const char* CurrencySuffix = " انار ";
  // Once every event level has been played.
  static constexpr const char* AllLevelsPlayedCaption = "مراحل تمام شد";
  static constexpr float kHealthTimeLimit = 2.5f;
  static constexpr float kShopMoveSeconds = 0.3f;

  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> infoButton;
  engine::Ref<engine::Button> startLevelButton;
  engine::Ref<engine::Text> startLevelButtonTitle;
  engine::Ref<engine::Button> openShopButton;
  engine::Ref<engine::Button> openReferralButton;
  engine::Ref<engine::Text> levelCurrency;
  engine::Ref<engine::Text> referralTitle;
  engine::Ref<engine::GameObject> miniLoading;

  // Runs on without the caller waiting: the play button follows whether the event still accepts scores.
  engine::Task<> Setup(std::function<void()> onClose);
  void Initialize();
  void InitializeLevelGenerator();
  void ChangePlayButtonUi();
  void StartLevel();
  engine::Task<> TryToLoadCoreGame();
  void OpenShop();
  void OpenReferral();
  void ShowInfoPopup();
  void ClosePopup();

 private:
  bool HasLevelLeft() const;

  std::function<void()> _onClose;
  std::shared_ptr<YaldaLeaderboardConfig> _leaderboardConfig;
  std::shared_ptr<core_game::LevelRepo> _levelRepo;
  std::shared_ptr<YaldaEventConfig> _yaldaEventConfig;
  // A level is being loaded: further taps on play start nothing.
  bool _isLoading = false;
};

}  // namespace live_ops
