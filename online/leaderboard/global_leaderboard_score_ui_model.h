#pragma once
#include <string>
#include <vector>

#include "foundation/utils/json_serialization_utility.h"
#include "platform/engine/math.h"

namespace engine {
// Colours of configuration assets: {"r":..,"g":..,"b":..,"a":..}, each 0 to 1.
KASHI_JSON_RECORD(Color, r, g, b, a)
}  // namespace engine

namespace online {

// How the rows of a ranking look: the height each row adds to the list, the colours of the player's own
// row, and the cover art of the first ranks (index 0 for rank 1).
struct GlobalLeaderboardScoreUiModel {
  float scoreHeight = 0;
  engine::Color activePlayerBackgroundColor;
  engine::Color activePlayerScoreBackgroundColor;
  engine::Color activePlayerScoreFontColor;
  engine::Color activePlayerScoreTitleFontColor;
  std::vector<std::string> rankingMedalBackgroundKey;
};
KASHI_JSON_RECORD(GlobalLeaderboardScoreUiModel, scoreHeight, activePlayerBackgroundColor,
                  activePlayerScoreBackgroundColor, activePlayerScoreFontColor,
                  activePlayerScoreTitleFontColor, rankingMedalBackgroundKey)

}  // namespace online
