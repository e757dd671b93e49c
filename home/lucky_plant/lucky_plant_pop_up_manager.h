/*
 * Holds the popup's widget references beside the state worked out during set-up: the steps, the
 * active step, the rows and the list height. The accessors expose that state read-only, and
 * isSetUp tells when the set-up sequence has run through.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "home/lucky_plant/lucky_plant_config.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class ScrollRect;
class Slider;
class Text;
class VerticalLayoutGroup;
}  // namespace engine
namespace foundation {
class RewardDisplayGrid;
}

namespace home {

class LuckyPlantMilestoneButton;

// The lucky-plant popup ("LuckyPlantPopUp"): every step of the track with its rewards, the steps
// passed ticked and those ahead locked, over a copy of the home HUD's bar. A new object at each opening.
class LuckyPlantPopUpManager : public foundation::BasePopupController {
 public:
  static constexpr const char* PopupKey = "LuckyPlantPopUp";
  static constexpr const char* MilestoneTemplateKey = "LuckyPlantMilestoneButton";
  // Height of one row without the layout's spacing, which is added to it when the list is sized.
  static constexpr float kRowHeight = 300;
  // Taken off the list's height to get its shift; one remaining row without spacing gives 300 -
  // 400 = -100.
  static constexpr float kListOffset = 400;

  engine::Ref<engine::RectTransform> milestoneParent;
  std::string milestoneButtonTemplate = MilestoneTemplateKey;
  engine::Ref<engine::ScrollRect> scrollRect;
  std::vector<engine::Ref<engine::Button>> closeButtons;
  engine::Ref<engine::Slider> luckyPlantSlider;
  engine::Ref<engine::Text> stepNumberText;
  engine::Ref<engine::Text> playerLuckyPlantNumberText;
  engine::Ref<foundation::RewardDisplayGrid> rewardDisplayGrid;
  engine::Ref<engine::RectTransform> content;

  void CheckForSetLuckyPrefVariables();
  void GenerateMilestoneList();
  void ClearMilestones();
  engine::Task<> Init();
  void UpdateLuckyPlantBarFromHome();

  // Covers the steps from the active one on, not the whole track, and stays 0 when there is no
  // content to size.
  float contentHeight() const { return _contentHeigh; }
  int activeStep() const { return _playerLuckyStep; }
  // In track order. An entry can read as null once its row has been destroyed.
  const std::vector<engine::Ref<LuckyPlantMilestoneButton>>& milestoneButtons() const {
    return _milestoneButtons;
  }
  bool isSetUp() const { return _isSetUp; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task<> SetUp();

  float _contentHeigh = 0;
  std::shared_ptr<const LuckyPlantConfig> _luckyPlantConfig;
  std::vector<engine::Ref<LuckyPlantMilestoneButton>> _milestoneButtons;
  std::vector<LuckyPlantModel> _plantMilestones;
  // Index from 0 into _plantMilestones; the steps below it are shown as claimed.
  int _playerLuckyStep = 0;
  bool _isSetUp = false;
};

}  // namespace home
