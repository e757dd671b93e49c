/*
 * Animates gains on the bonus counters. Each show method pulses its counter, launches the flying
 * pieces and starts CountUp, which also brings the pulse back to normal size. Pieces are created
 * as children of the target icon, so the icon's local origin is where they land, and each destroys
 * itself on arrival. The number of lucky plants in the level is worked out separately, once, when
 * the view wakes.
 */
#include "core_game/bonus/game_bonus_view.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "core_game/model/level_config.h"
#include "core_game/model/tile_data_model_repo.h"
#include "core_game/model/tile_reaction_type.h"
#include "core_game/model/tile_repo.h"
#include "core_game/services/core_game_services.h"
#include "core_game/sound/sound_effects.h"
#include "foundation/sound/sound_type.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/random.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"

namespace core_game {
namespace {

std::string Persian(int value) {
  return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
}

// Counts `text` from begin to end; once the count is over, the pulse of `counter` eases back.
void CountUp(engine::Ref<engine::Text> text, engine::Ref<engine::RectTransform> counter, int begin, int end,
             float duration) {
  // Shared by the getter and setter below, which both outlive this call and must see the same
  // current value.
  auto value = std::make_shared<int>(begin);
  // Written at once, so the text shows the begin value before the tween's first step.
  if (engine::Text* t = text.Get()) t->text = Persian(begin);
  engine::Tween count = engine::DOTween::To([value] { return *value; },
                                            [value, text](int v) {
                                              *value = v;
                                              if (engine::Text* t = text.Get()) t->text = Persian(v);
                                            },
                                            end, duration);
  count.SetTarget(text);
  // The way back takes `duration` again: with 0.65 s the counter swells and counts for 0.65 s,
  // then shrinks for another 0.65 s.
  count.OnComplete([counter, duration] { engine::DOScale(counter.Get(), 1.f, duration); });
}

void PlaySound(foundation::SoundType type) {
  engine::Spawn(SoundEffects::Play(type));
}

}  // namespace

void GameBonusView::Awake() {
  SetLevelLuckyPlantNumber();
}

void GameBonusView::OnDestroy() {
  _cachedObjects.clear();
}

void GameBonusView::ShowCoinAnimation(int beginValue, int endValue, engine::Vec3 startPos, float duration) {
  // The call at the start of the level counts from 0 to 0: the text is written, but nothing pulses
  // or flies.
  if (endValue != 0) {
    engine::DOScale(coin.Get(), kPulseScale, duration);
    // A coin flies for a shorter time than the count takes. With 0.65 s the flight is 0.52 s, so
    // the first coin, leaving after about 0.05 s, lands at about 0.57 s, before the count ends.
    engine::Spawn(this, DoCoinsAnimation(beginValue, endValue, duration / 1.25f, startPos));
  }
  CountUp(coinText, coin, beginValue, endValue, duration);
}

void GameBonusView::ShowLuckyPlantAnimation(int beginValue, int endValue, engine::Vec3 startPos,
                                            float duration) {
  if (endValue != 0) {
    engine::DOScale(luckyPlant.Get(), kPulseScale, duration);
    // A single plant flies whatever the size of the gain, and for the whole count, so it lands as
    // the number settles.
    DoLuckyPlantAnimation(startPos, luckyPlantIcon.Get(), duration);
  }
  CountUp(luckyPlantText, luckyPlant, beginValue, endValue, duration);
}

engine::Task<> GameBonusView::DoCoinsAnimation(int beginValue, int endValue, float duration,
                                               engine::Vec3 startPos) {
  // Whole-number division: a gain of 10 sends 2 coins, and a gain below 4 sends none, though the
  // counter still counts it.
  const int coins = std::abs(endValue - beginValue) / kCoinsPerFlyingCoin;
  for (int i = 0; i < coins; ++i) {
    // The wait comes before each coin, the first included.
    co_await engine::Delay(kCoinInterval);
    ShowCoinsAnimation(startPos, coinIcon.Get(), duration);
  }
}

const engine::TemplateFn& GameBonusView::LoadPiece(const char* key) {
  const engine::TemplateFn& build = engine::World::Current().assets().GetTemplate(key);
  _cachedObjects.push_back(&build);
  return build;
}

void GameBonusView::ShowCoinsAnimation(engine::Vec3 startPos, engine::RectTransform* target, float duration) {
  if (!target) return;
  engine::GameObject* piece = engine::Instantiate(LoadPiece(kShootingCoinKey), &target->gameObject());
  engine::RectTransform& t = piece->transform();
  // Set after the piece has become the icon's child, and in world coordinates, so it starts where
  // the gain was earned and not at the icon.
  t.SetPosition(startPos.xy());

  // A loose, slightly different arc for every coin, ending on the icon's own origin.
  const engine::Vec2 p0 = target->InverseTransformPoint(startPos.xy());
  // Both bend points are offset from the start in the icon's local space, up to 35 units to either
  // side and up to 100 along its y axis. A start at local (200, -300) may give (220, -250), for
  // example.
  const engine::Vec2 p1 = p0 + engine::Vec2{static_cast<float>(foundation::Random::Range(-35, 35)),
                                            foundation::Random::Range(0.f, 100.f)};
  const engine::Vec2 p2 = p0 + engine::Vec2{static_cast<float>(foundation::Random::Range(-35, 35)),
                                            foundation::Random::Range(0.f, 100.f)};
  // The points were built in the icon's local space and are turned back to world space for the
  // path. Its last point is the icon's origin.
  std::vector<engine::Vec2> path{target->TransformPoint(p1), target->TransformPoint(p2),
                                 target->TransformPoint({0, 0})};
  engine::DOPath(&t, std::move(path), duration).SetEase(engine::Ease::InOutQuad).OnComplete([piece] {
    PlaySound(foundation::SoundType::CoinSfx);
    engine::Destroy(piece);
  });
}

void GameBonusView::DoLuckyPlantAnimation(engine::Vec3 startPos, engine::RectTransform* target,
                                          float duration) {
  if (!target) return;
  engine::GameObject* piece = engine::Instantiate(LoadPiece(kFlyingLuckyPlantKey), &target->gameObject());
  // The piece's template scale is multiplied by the level's zoom, so a zoom of 1.5 makes it start
  // half as large again; without an active level the template scale stays.
  engine::RectTransform& t = piece->transform();
  // Born at the size of the board's tiles, it shrinks to the icon's size on the way.
  if (auto level = CoreGameServices::ActiveLevelConfig()) t.localScale = t.localScale * level->levelZoomSize;
  t.SetPosition(startPos.xy());
  PlaySound(foundation::SoundType::Butterfly_Note1);
  // The goal is local (0, 0) because the piece is a child of the icon; the start was set in world
  // space just above.
  engine::DOLocalMove(&t, {0, 0}, duration).SetEase(engine::Ease::InOutExpo).OnComplete([piece] {
    PlaySound(foundation::SoundType::CoinSfx);
    engine::Destroy(piece);
  });
  // Same duration as the move, so the piece reaches its final size as it lands.
  engine::DOScale(&t, engine::Vec3{1, 1, 1}, duration);
}

void GameBonusView::SetLevelLuckyPlantNumber() {
  int plants = 0;
  auto tiles = CoreGameServices::ActiveLevelTileDataModelRepo();
  auto repo = CoreGameServices::TileRepo();
  // Without a tile model or a tile repository the count stays 0, and 0 is what the text shows.
  if (tiles && repo)
    for (const auto& entry : tiles->TileStateCollection)
      if (repo->GetReactionType(entry.value.type) == TileReactionType::LuckyPLant) ++plants;
  if (engine::Text* text = allLuckyPlantsNumber.Get()) text->text = Persian(plants);
}

}  // namespace core_game
