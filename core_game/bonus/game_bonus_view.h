#pragma once
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/task.h"
#include "platform/engine/ui/text.h"

namespace core_game {

// The two bonus counters of the core-game screen: each gain counts its counter up while coins, or a
// lucky plant, fly from where it was earned to the counter's icon.
class GameBonusView : public engine::Component {
 public:
  static constexpr const char* kShootingCoinKey = "ShootingCoin";
  static constexpr const char* kFlyingLuckyPlantKey = "FlyingLuckyPlant";
  // A counter pulses to this scale while it counts.
  static constexpr float kPulseScale = 1.1f;
  // The flying coins of one gain leave one after another, this many seconds apart.
  static constexpr float kCoinInterval = 0.05f;
  // One flying coin for every this many coins of a gain.
  static constexpr int kCoinsPerFlyingCoin = 4;

  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Text> luckyPlantText;
  engine::Ref<engine::Text> allLuckyPlantsNumber;
  engine::Ref<engine::RectTransform> coin;
  engine::Ref<engine::RectTransform> luckyPlant;
  engine::Ref<engine::RectTransform> coinIcon;
  engine::Ref<engine::RectTransform> luckyPlantIcon;
  engine::Ref<engine::RectTransform> tileBar;

  // Counts from `beginValue` to `endValue` over `duration`; a gain (a non-zero end) also pulses the
  // counter and sends its pieces flying from `startPos` (world).
  void ShowCoinAnimation(int beginValue, int endValue, engine::Vec3 startPos, float duration);
  void ShowLuckyPlantAnimation(int beginValue, int endValue, engine::Vec3 startPos, float duration);

  // One coin per kCoinsPerFlyingCoin of the gain, kCoinInterval apart, each flying for `duration`.
  engine::Task<> DoCoinsAnimation(int beginValue, int endValue, float duration, engine::Vec3 startPos);
  void ShowCoinsAnimation(engine::Vec3 startPos, engine::RectTransform* target, float duration);
  void DoLuckyPlantAnimation(engine::Vec3 startPos, engine::RectTransform* target, float duration);
  // The level's lucky-plant tiles, in any state; the level must be loaded.
  void SetLevelLuckyPlantNumber();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  const engine::TemplateFn& LoadPiece(const char* key);

  // The piece templates loaded, one entry per load. Templates are code the engine never unloads, so
  // letting go of them is all a release amounts to.
  std::vector<const engine::TemplateFn*> _cachedObjects;
};

}  // namespace core_game
