/*
 * Fills a world's registries before play starts: templates go into its assets, scene builders into
 * its scene manager. RegisterGameContent is the entry point and ends by calling
 * RegisterGameScenes. The two sides meet through string keys: the boot scene, for example,
 * instantiates "SoundPlayer", the key RegisterSoundTemplates uses, so a key changed on one side
 * must change on the other.
 */
#include "content/scenes/game_scenes.h"

#include "content/core_game/base_tile_template.h"
#include "content/core_game/level_end_popup_templates.h"
#include "content/core_game/powerup_popup_templates.h"
#include "content/effects/effect_templates.h"
#include "content/hearts/heart_view_template.h"
#include "content/home/main_menu_templates.h"
#include "content/home/story_templates.h"
#include "content/live_ops/daily_video_templates.h"
#include "content/live_ops/duel_templates.h"
#include "content/live_ops/leaderboard_templates.h"
#include "content/live_ops/special_offer_templates.h"
#include "content/live_ops/shop_race_templates.h"
#include "content/live_ops/test_event_templates.h"
#include "content/live_ops/win_streak_templates.h"
#include "content/live_ops/yalda_templates.h"
#include "content/loading/loading_screen_template.h"
#include "content/popups/popup_templates.h"
#include "content/rewards/reward_templates.h"
#include "content/scenes/boot_scene.h"
#include "content/scenes/core_game_scene.h"
#include "content/scenes/main_menu_scene.h"
#include "content/sound/sound_templates.h"
#include "content/video/video_templates.h"
#include "online/backup/back_up_manager.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace content {

// The builders are passed as functions, not called here. A new scene needs a name and a build
// index of its own; one opened by name alone takes -1, as the showcase does.
void RegisterGameScenes(engine::SceneManager& scenes) {
  scenes.Register("Boot", 0, BuildBootScene);
  scenes.Register("MainMenu", 1, BuildMainMenuScene);
  scenes.Register("CoreGame", 2, BuildCoreGameScene);
}

// The backup install stays first: player data made before it would not back itself up.
void RegisterGameContent(engine::World& world) {
  // The player data made from now on backs itself up to the game server.
  online::BackUpManager::Install();
  // A template has to be registered before a scene or popup instantiates it by key.
  RegisterPopupTemplates(world.assets());
  RegisterLoadingScreenTemplate(world.assets());
  RegisterBaseTileTemplate(world.assets());
  RegisterSoundTemplates(world.assets());
  RegisterEffectTemplates(world.assets());
  RegisterVideoTemplates(world.assets());
  RegisterLevelEndPopupTemplates(world.assets());
  RegisterPowerupPopupTemplates(world.assets());
  RegisterRewardTemplates(world.assets());
  RegisterHeartViewTemplate(world.assets());
  RegisterMainMenuTemplates(world.assets());
  RegisterTestEventTemplates(world.assets());
  RegisterLeaderboardTemplates(world.assets());
  RegisterStoryTemplates(world.assets());
  RegisterWinStreakTemplates(world.assets());
  RegisterDailyVideoTemplates(world.assets());
  RegisterSpecialOfferTemplates(world.assets());
  RegisterDuelTemplates(world.assets());
  RegisterShopRaceTemplates(world.assets());
  RegisterYaldaTemplates(world.assets());
  // Scenes come last, so by the time one can be opened the templates it instantiates are in place.
  RegisterGameScenes(world.scenes());
}

}  // namespace content
