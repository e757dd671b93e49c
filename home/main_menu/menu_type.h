#pragma once

namespace home {

// The main menu's pages, in the order a player meets them in the tab bar.
enum class MenuType : int { Home = 0, Leaderboard = 1, Setting = 2, Decoration = 3, Shop = 4 };

}  // namespace home
