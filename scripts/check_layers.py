#!/usr/bin/env python3
"""Fails when a source file includes a header from a layer above its own.

    scripts/check_layers.py [ROOT]

The order below is the one the README's folder table gives: a folder may include from its own layer
and from the layers listed before it. tests/ and bench/ may reach any layer and are not checked.
"""
import re
import sys
from pathlib import Path

# Ground first. A path belongs to the longest folder that starts it.
LAYERS = [
    "platform/",
    "foundation/",
    "online/",
    "core_game/",
    "home/",
    "live_ops/",
    "app/composition/",
    "content/",
    "app/",
    "tools/",
]

# Includes that still run upward, each waiting for the interface that replaces it.
KNOWN = {
    ("core_game/board/level_view.cpp", "app/composition/core_game_container.h"),
    ("core_game/board/tile_handler.cpp", "app/composition/core_game_container.h"),
    ("core_game/bonus/game_bonus_controller.cpp", "app/composition/core_game_container.h"),
    ("core_game/bonus/game_bonus_manager.cpp", "app/composition/core_game_container.h"),
    ("core_game/bonus/game_bonus_manager.cpp", "app/composition/main_container.h"),
    ("core_game/bonus/game_bonus_manager.cpp", "home/core_changes/player_recent_core_changed_data.h"),
    ("core_game/bonus/game_bonus_view.cpp", "app/composition/core_game_container.h"),
    ("core_game/cache_bar/cache_tile_manager.cpp", "app/composition/core_game_container.h"),
    ("core_game/end_game/core_game_return_handler.cpp", "app/composition/main_container.h"),
    ("core_game/end_game/core_game_return_handler.cpp", "live_ops/containers/live_ops_sub_container.h"),
    ("core_game/end_game/core_game_return_handler.cpp", "live_ops/events/event_popup_player.h"),
    ("core_game/end_game/duel_win_lose_observer.cpp", "app/composition/main_container.h"),
    ("core_game/end_game/duel_win_lose_observer.cpp", "live_ops/containers/live_ops_sub_container.h"),
    ("core_game/end_game/duel_win_lose_observer.cpp", "live_ops/events/duel_event_config.h"),
    ("core_game/end_game/yalda_observer.cpp", "app/composition/main_container.h"),
    ("core_game/end_game/yalda_observer.cpp", "live_ops/events/yalda_leaderboard_config.h"),
    ("core_game/hud/core_game_music_player.cpp", "app/composition/main_container.h"),
    ("core_game/hud/core_game_setting_button_handler_base.cpp", "app/composition/main_container.h"),
    ("core_game/hud/core_game_setting_panel_handler.cpp", "app/composition/main_container.h"),
    ("core_game/hud/core_game_ui_updater.cpp", "app/composition/core_game_container.h"),
    ("core_game/hud/core_game_ui_updater.cpp", "app/composition/main_container.h"),
    ("core_game/hud/go_to_next_level_controller.cpp", "app/composition/main_container.h"),
    ("core_game/hud/level_background_generation_handler.cpp", "app/composition/main_container.h"),
    ("core_game/level_flow/game_state_checker.cpp", "app/composition/core_game_container.h"),
    ("core_game/level_flow/level_controller.cpp", "app/composition/core_game_container.h"),
    ("core_game/level_flow/level_controller.cpp", "app/composition/main_container.h"),
    ("core_game/level_flow/level_manager.cpp", "app/composition/main_container.h"),
    ("core_game/level_loading/level_initializer.cpp", "app/composition/core_game_container.h"),
    ("core_game/level_loading/level_initializer.cpp", "app/composition/main_container.h"),
    ("core_game/level_modes/level_analytics.cpp", "app/composition/main_container.h"),
    ("core_game/level_modes/level_mode_steps.cpp", "app/composition/core_game_container.h"),
    ("core_game/level_modes/level_mode_steps.cpp", "app/composition/main_container.h"),
    ("core_game/level_modes/level_mode_steps.cpp", "home/core_changes/player_recent_core_changed_data.h"),
    ("core_game/level_modes/level_mode_steps.cpp", "home/core_changes/player_recent_core_changed_data_store.h"),
    ("core_game/level_modes/score_base_level_generator.cpp", "app/composition/core_game_container.h"),
    ("core_game/level_modes/score_base_level_generator.cpp", "app/composition/main_container.h"),
    ("core_game/level_modes/score_base_level_generator.cpp", "home/core_changes/player_recent_core_changed_data.h"),
    ("core_game/level_modes/score_base_level_generator.cpp", "live_ops/containers/live_ops_sub_container.h"),
    ("core_game/level_modes/score_base_level_generator.cpp", "live_ops/events/event_popup_player.h"),
    ("core_game/level_modes/yalda_level_generator.cpp", "app/composition/core_game_container.h"),
    ("core_game/level_modes/yalda_level_generator.cpp", "app/composition/main_container.h"),
    ("core_game/level_modes/yalda_level_generator.cpp", "home/core_changes/player_recent_core_changed_data.h"),
    ("core_game/level_modes/yalda_level_generator.cpp", "live_ops/containers/live_ops_sub_container.h"),
    ("core_game/level_modes/yalda_level_generator.cpp", "live_ops/events/yalda_event_config.h"),
    ("core_game/popups/ad_outcome_messages.cpp", "app/composition/main_container.h"),
    ("core_game/popups/lose_popup.cpp", "app/composition/core_game_container.h"),
    ("core_game/popups/lose_popup.cpp", "app/composition/main_container.h"),
    ("core_game/popups/powerup_purchase_popup.cpp", "app/composition/main_container.h"),
    ("core_game/popups/return_to_game_popup.cpp", "app/composition/core_game_container.h"),
    ("core_game/popups/return_to_game_popup.cpp", "app/composition/main_container.h"),
    ("core_game/popups/win_popup.cpp", "app/composition/main_container.h"),
    ("core_game/popups/win_popup.cpp", "home/core_changes/player_recent_core_changed_data.h"),
    ("core_game/powerups/plus_one_view.cpp", "app/composition/core_game_container.h"),
    ("core_game/powerups/plus_one_view.cpp", "app/composition/main_container.h"),
    ("core_game/powerups/power_up_handler.cpp", "app/composition/core_game_container.h"),
    ("core_game/powerups/power_up_handler.cpp", "app/composition/main_container.h"),
    ("core_game/powerups/powerup_manager.cpp", "app/composition/core_game_container.h"),
    ("core_game/sound/sound_effects.cpp", "app/composition/main_container.h"),
    ("core_game/tile_bar/tile_bar_manager.cpp", "app/composition/core_game_container.h"),
    ("core_game/tile_bar/tile_bar_manager.cpp", "app/composition/main_container.h"),
    ("core_game/tile_bar/tile_bar_view.cpp", "app/composition/core_game_container.h"),
    ("home/core_changes/player_recent_core_changed_data_store.cpp", "app/composition/main_container.h"),
    ("home/counters/coin_count_up.cpp", "app/composition/main_container.h"),
    ("home/counters/in_shop_player_data_updater.cpp", "app/composition/main_menu_container.h"),
    ("home/counters/player_home_data_updater.cpp", "app/composition/main_menu_container.h"),
    ("online/ab_test/ab_test_manager.cpp", "app/composition/main_container.h"),
    ("online/ads/adv_player.cpp", "app/composition/main_container.h"),
    ("online/ads/tap_sell_handler.cpp", "app/composition/main_container.h"),
    ("online/analytics/analytics_services_setup.cpp", "app/composition/main_container.h"),
    ("online/analytics/custom_server_analytics_service.cpp", "app/composition/main_container.h"),
    ("online/analytics/game_analytics_handler.cpp", "app/composition/main_container.h"),
    ("online/analytics/player_public_id.cpp", "app/composition/main_container.h"),
    ("online/backup/back_up_manager.cpp", "app/composition/main_container.h"),
    ("online/kpi/data_send_system_manager.cpp", "app/composition/main_container.h"),
    ("online/nakama/nakama_manager.cpp", "app/composition/main_container.h"),
    ("online/phone_auth/authentication_logic.cpp", "app/composition/main_container.h"),
    ("online/phone_auth/authentication_logic.cpp", "app/composition/main_menu_container.h"),
    ("online/phone_auth/authentication_popup.cpp", "app/composition/main_container.h"),
    ("online/phone_auth/authentication_popup.cpp", "app/composition/main_menu_container.h"),
    ("online/phone_auth/phone_authenticate_button.cpp", "app/composition/main_container.h"),
    ("online/phone_auth/phone_authenticate_button.cpp", "app/composition/main_menu_container.h"),
    ("online/phone_auth/user_data_handler.cpp", "app/composition/main_container.h"),
    ("online/phone_auth/user_data_handler.cpp", "app/composition/main_menu_container.h"),
    ("online/recovery/game_recovery_controller.cpp", "app/composition/main_menu_container.h"),
    ("online/recovery/game_recovery_manager.cpp", "app/composition/core_game_container.h"),
    ("online/recovery/game_recovery_manager.cpp", "app/composition/main_container.h"),
    ("online/recovery/game_recovery_manager.cpp", "app/composition/main_menu_container.h"),
    ("online/remote_config/game_analytics_remote_config_catcher.cpp", "app/composition/main_container.h"),
    ("online/remote_config/nakama_remote_config_catcher.cpp", "app/composition/main_container.h"),
    ("online/tournament/nakama_tournament_manager.cpp", "app/composition/main_container.h"),
    ("online/update/nakama_game_update_checker.cpp", "app/composition/main_container.h"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def layer_of(path):
    best = None
    for rank, folder in enumerate(LAYERS):
        if path.startswith(folder) and (best is None or len(folder) > len(LAYERS[best])):
            best = rank
    return best


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    faults = []
    for top in sorted({folder.split("/")[0] for folder in LAYERS}):
        for file in sorted((root / top).rglob("*")):
            if file.suffix not in (".h", ".cpp") or not file.is_file():
                continue
            name = file.relative_to(root).as_posix()
            own = layer_of(name)
            text = file.read_text(encoding="utf-8", errors="replace")
            for included in INCLUDE.findall(text):
                theirs = layer_of(included)
                if theirs is not None and theirs > own and (name, included) not in KNOWN:
                    faults.append(f"{name}: includes {included} ({LAYERS[theirs]} lies above {LAYERS[own]})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) point up the layers: " + " < ".join(LAYERS))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
