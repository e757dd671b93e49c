#pragma once
#include "online/leaderboard/nakama_leaderboard_manager.h"
#include "online/nakama/nakama_authentication_manager.h"
#include "online/nakama/nakama_gift_code_manager.h"
#include "online/shop/nakama_shop_manager.h"
#include "online/tournament/nakama_tournament_manager.h"
#include "online/update/nakama_game_update_checker.h"

