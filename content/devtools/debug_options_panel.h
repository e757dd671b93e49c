#pragma once
#include <vector>

#include "content/devtools/developer_options.h"
#include "platform/engine/game_object.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace content {

// The developer overlay of a game started with --dev: a DEV button in the top-left corner of every
// scene opens a panel that edits the player's stored values (DeveloperOptions), starts the player's
// level, raises the lucky-plant number, tries the cloud copy, runs bots and starts or ends any loaded
// live-ops event; the S key saves a screenshot. A
// game started without the flag has none of it, so a player can never reach it.
class DebugOptionsPanel : public engine::Component {
 public:
  static constexpr const char* kObjectName = "DeveloperOptions";
  static constexpr int kSortingOrder = 30000;  // above popups, the loading screen and ads

  // Builds the overlay into the persistent scene when `dev`, once per world; null, with nothing
  // built, otherwise.
  static DebugOptionsPanel* Install(bool dev);
  // The overlay of the current world, or null.
  static DebugOptionsPanel* Find();

  void Open();
  void Close();
  void Toggle() { IsOpen() ? Close() : Open(); }
  bool IsOpen() const;

  // Adds `delta` to an option as the steppers do; typed values go through the row's field.
  void Step(const DeveloperOptions::Option& option, int delta);

 protected:
  void Update() override;

 private:
  struct Row {
    const DeveloperOptions::Option* option;
    engine::Ref<engine::InputField> value;
    bool editing = false;
  };
  void Build();
  void BuildBots(engine::GameObject* cellsRow, engine::GameObject* actionsRow);
  void BuildEvents(engine::GameObject* row);
  void ShowValues();
  void Enter(const DeveloperOptions::Option& option, const std::string& typed);

  engine::Ref<engine::GameObject> _panel;
  std::vector<Row> _rows;
  engine::Ref<engine::Text> _luckyValue;
  engine::Ref<engine::Text> _eventName;
  int _eventIndex = 0;
};

}  // namespace content
