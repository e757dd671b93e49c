/*
 * Names the two kinds of gain the in-level tally counts.
 */
#pragma once

namespace core_game {

enum class BonusType { Coin = 0, LuckyPlant = 1 };

}  // namespace core_game
