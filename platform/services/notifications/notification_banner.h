#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

namespace platform {

// A banner across the top of the game window that shows due notifications one after another, each
// for a few seconds or until tapped. It asks its source for due notifications twice a second.
class NotificationBanner : public engine::Component {
 public:
  struct Item {
    int id;
    std::string title;
    std::string text;
  };
  static constexpr double kShowSeconds = 4;
  static constexpr double kPollSeconds = 0.5;

  std::function<std::vector<Item>()> source;
  // False once the notification was cancelled, which takes it off the screen.
  std::function<bool(int id)> isLive;

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> bodyText;

  // Builds the banner's objects under `root` (which becomes its own canvas).
  static NotificationBanner* Create(engine::GameObject* root);
  // The notification on screen, or 0.
  int ShownId() const { return _shownId; }
  void Dismiss();

 protected:
  void Update() override;

 private:
  void ShowNext();

  std::deque<Item> _queue;
  int _shownId = 0;
  double _shownFor = 0;
  double _sincePoll = kPollSeconds;
};

}  // namespace platform
