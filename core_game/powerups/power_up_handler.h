#pragma once
#include <functional>
#include <memory>

#include "core_game/powerups/powerup_type.h"
#include "foundation/utils/notification.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class RawImage;
class Text;
class Texture;
}  // namespace engine

namespace core_game {

class PlusOneView;
struct PowerupPreviewerConfig;
struct PowerupPreviewerModel;

// The four powerup buttons of a level: their counts, the lock below each powerup's start level and
// its one-time preview at that level, the purchase offer when a count is out, one powerup acting at a
// time, and the plus-one slot of the tile bar for the rest of the level.
class PowerUpHandler : public engine::Component {
 public:
  static constexpr const char* kLockTextureKey = "Lock";
  static constexpr float kMagnetRestSeconds = 0.5f;
  static constexpr float kPlusOneShrinkSeconds = 0.5f;
  static constexpr int kPlusOneTileBarSize = 8;
  static constexpr int kNormalTileBarSize = 7;

  engine::Ref<engine::Button> cacheFromBarBtn;
  engine::Ref<engine::Button> cacheFromGameBtn;
  engine::Ref<engine::Button> magnetFromGameBtn;
  engine::Ref<engine::Button> plusOneBtn;
  engine::Ref<engine::RawImage> cacheFromBarRawImage;
  engine::Ref<engine::RawImage> cacheFromGameRawImage;
  engine::Ref<engine::RawImage> magnetRawImage;
  engine::Ref<engine::RawImage> plusOneRawImage;
  // Each sits in a badge (its parent), which the lock hides.
  engine::Ref<engine::Text> cacheFromBarNumberText;
  engine::Ref<engine::Text> cacheFromGameNumberText;
  engine::Ref<engine::Text> magnetNumberText;
  engine::Ref<engine::Text> plusOneNumberText;
  engine::Ref<PlusOneView> plusOneView;

  // Queues the preview popup of one powerup.
  void ConfigPowerupPreview(const PowerupPreviewerModel& model);

  bool IsBusy() const {
    return _isDoingCacheFromBarPowerup || _isDoingCacheFromGamePowerup || _isDoingMagnetPowerup;
  }
  bool IsUnlocked(PowerupType type) const;
  // Whether the plus-one button answers presses (it stops once it has shrunk away).
  bool PlusOneHasPressHandling() const { return _plusOneHasPressHandling; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Init();
  void CheckPowerupsAvailability();
  void CheckLevelStartCondition();
  // At its start level a powerup is presented once, when its preview's conditions hold.
  void PreviewAtStartLevel(PowerupType type);
  void CheckAvailability(PowerupType type, int startLevel, int level, bool& passed,
                         const engine::Ref<engine::RawImage>& picture,
                         const engine::Ref<engine::Text>& label);

  void UpdateFirstPowerupInUi();
  void UpdateSecondPowerupInUi();
  void UpdateThirdPowerupInUi();
  void UpdateFourthPowerupInUi();

  // False while a powerup acts or while this one is locked.
  bool CanPress(bool unlocked) const;
  void OfferPurchase(PowerupType type, std::function<void()> refresher);
  void CallLastTileCache();
  engine::Task<> CallGameCache();
  engine::Task<> DoMagnetPowerup();
  void PlusOneGameLoseCondition();
  bool IsUnlimitedPlusOneOpen() const;

  void AttachPlusOnePress();
  void RemovePlusOnePress();
  // Shrinks the plus-one button away; it stops answering presses at once, not after the shrink, so a
  // quick second press cannot use a second plus one.
  void ShrinkPlusOneAway();

  bool _isDoingCacheFromBarPowerup = false;
  bool _isDoingCacheFromGamePowerup = false;
  bool _isDoingMagnetPowerup = false;
  bool _hasPassedCacheFromBarCondition = false;
  bool _hasPassedCacheFromGameCondition = false;
  bool _hasPassedMagnetCondition = false;
  bool _hasPassedPlusOneCondition = false;
  std::shared_ptr<engine::Texture> _lockTexture;
  bool _hadAddedToGameCondition = false;
  std::shared_ptr<PowerupPreviewerConfig> _powerupPreviewerConfig;
  bool _plusOneHasPressHandling = false;
  foundation::Subscription _onCacheFromBarSet;
  foundation::Subscription _onCacheFromGameSet;
  foundation::Subscription _onMagnetSet;
  foundation::Subscription _onPlusOneSet;
};

}  // namespace core_game
