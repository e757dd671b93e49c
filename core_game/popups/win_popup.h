#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core_game/popups/win_popup_config.h"
#include "foundation/popups/base_popup_controller.h"

namespace engine {
class Button;
class RawImage;
}  // namespace engine

namespace core_game {

// The popup after a won level (key "WinPopup"): the theme's reward picture, a flying star, and two
// ways back to the main menu, plainly or through a rewarded video that pays a coin bonus. Leaving is
// when the competitions learn of the win. It never closes itself: the scene change removes it.
//
// The player leaves once: whichever of the return button and a paid video comes first tells the
// observers and loads the menu; any later press or late video outcome does nothing.
class WinPopup : public foundation::BasePopupController {
 public:
  static constexpr int kAdRewardCoins = 300;

  engine::Ref<engine::RawImage> rewardImage;
  engine::Ref<engine::Button> returnToMenuButton;
  engine::Ref<engine::Button> adRewardReturnToMenuButton;
  engine::Ref<engine::RectTransform> continueButton;
  engine::Ref<engine::RectTransform> star;
  engine::Ref<engine::RectTransform> starTarget;
  engine::Ref<engine::RectTransform> winPic;

  void Setup(std::function<void()> onWinNotify, std::function<void()> onAdClickEvent,
             std::function<void()> onAdRewardedEvent);
  void LoadMainMenu();

  bool IsTryToPlayAd() const { return _isTryToPlayAd; }
  bool HasLeft() const { return _hasLeft; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ApplyTheme();
  void PlayRewardedVideo();
  void OnAdvRewarded();
  void OnAdvFailed(const char* text);
  void PlayStarAnimation();
  engine::Task<> PlayWinPicAnimation();

  std::shared_ptr<WinPopupConfig> _config;
  std::map<std::string, WinThemeModel> _winThemeModelCollection;
  bool _isTryToPlayAd = false;
  engine::Ref<engine::GameObject> _miniLoading;
  std::function<void()> _onWinNotify;
  std::function<void()> _onAdClickEvent;
  std::function<void()> _onAdRewardedEvent;
  bool _initialized = false;
  bool _hasLeft = false;
};

}  // namespace core_game
