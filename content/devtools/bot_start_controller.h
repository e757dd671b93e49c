#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/utils/ordered_dictionary.h"
#include "platform/engine/game_object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
namespace live_ops {
struct BotPerformanceConfig;
}

namespace content {

// A developer's bots: starts the listed bots on the game's bot manager with fresh identities, removes
// one, and writes a bot's identity or score record to the log, to try the competitions' opponents
// without playing a competition. One cell a bot shows its picture, identity and score; the buttons act
// on the selected bot (the first, until Next moves on).
class BotStartController : public engine::Component {
 public:
  // Bot id → the configuration it plays by, in the order the cells show them.
  foundation::OrderedDictionary<std::string, std::shared_ptr<live_ops::BotPerformanceConfig>> bots;

  engine::Ref<engine::Button> startButton;    // StartBots
  engine::Ref<engine::Button> nextButton;     // selects the next bot
  engine::Ref<engine::Button> deleteButton;   // DeleteBot of the selected bot
  engine::Ref<engine::Button> profileButton;  // GetBotProfile of the selected bot
  engine::Ref<engine::Button> scoreButton;    // GetBotScore of the selected bot
  struct Cell {
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Image> frame;
  };
  std::vector<Cell> cells;  // one a bot, in order

  // A bot that already runs keeps its identity and catches up on the cycles it missed.
  void StartBots();
  void DeleteBot(const std::string& id);
  void GetBotProfile(const std::string& id);
  void GetBotScore(const std::string& id);

  void SelectNext();
  // "" when there are no bots.
  std::string Selected() const;
  // What a cell shows for the bot: its id, score and cycles applied, then its nickname.
  std::string Describe(const std::string& id) const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ShowCells();

  int _selected = 0;
  std::vector<std::string> _shownPictures;
};

}  // namespace content
